// Drawing the field: tanks layered with the tiles under and over them, the appearance and
// explosion animations (whose counters live here), cells that shots changed, shots and
// impacts, and the sounds tied to explosions and impacts.
#include <cmath>

#include "engine/battle.h"

namespace engine {

namespace {

int Floor(float v) {
    return static_cast<int>(std::floor(v));
}
int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}
int RoundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

constexpr float BoxSize = 0.98f;

}  // namespace

void Battle::FillBox(float x1, float y1, float x2, float y2, platform::Colour c) {
    if (surface_ != nullptr) surface_->fill_box(x1, y1, x2, y2, c);
}

void Battle::OutlineBox(float x1, float y1, float x2, float y2, platform::Colour c) {
    if (surface_ != nullptr) surface_->outline_box(x1, y1, x2, y2, c);
}

void Battle::DrawPicture(const platform::Image& picture, float x, float y) {
    if (surface_ != nullptr) surface_->draw_picture(picture, x, y);
}

void Battle::PlaySound(int which) {
    player_->set_file(Snd[static_cast<std::size_t>(which)]);
    player_->play();
}

void Battle::PrintGameOver() {
    if (surface_ == nullptr) return;
    surface_->set_point(3, 8, Pics.BackColour);
    surface_->print_text("Game Over");
}

void Battle::DrawCell(int x, int y) {
    const int code = CellAt(x, y);
    if (code != Empty) {
        if (code >= 1 && code <= 15)
            DrawPicture(Pics.Tiles[static_cast<std::size_t>(code - 1)], static_cast<float>(x),
                        static_cast<float>(y));
    } else {
        FillBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + BoxSize,
                static_cast<float>(y) + BoxSize, Pics.BackColour);
    }
}

void Battle::DrawTanks(int mode) {
    if (mode == 0) {
        if (surface_ != nullptr) surface_->clear();
        for (int s = NTnk(); s <= N(); ++s)
            if (Tnk(s).Alive) DrawTankSprite(s);
        for (int x = 0; x < FieldW; ++x)
            for (int y = 0; y < FieldH; ++y) DrawCell(x, y);
        return;
    }
    if (mode != 1) return;

    for (int s = NTnk(); s <= N(); ++s) {
        Tank& t = Tnk(s);
        if (t.Alive) {
            MoveTankSprite(s);
        } else if (t.ExplStage > 1) {
            // The tank-destroyed sound starts with the first frame, is not restarted while it
            // plays and cuts off any other sound.
            if (Sound && player_ != nullptr &&
                !(player_->file_name() == Snd[1] && player_->length() > player_->position()))
                PlaySound(1);
            if (t.ExplStage <= 6)
                DrawPicture(Pics.ExplPics[static_cast<std::size_t>(t.ExplStage - 2)], t.X, t.Y);
            // An enemy counts as destroyed when its last explosion frame is shown.
            if (s >= 1 && t.ExplStage == 2) Destroyed += 1;
            t.ExplStage -= 1;
            ExplSound = true;
            for (int k = 1; k <= t.ShotSlots(); ++k) t.Shot(k).Active = false;
        } else if (t.ExplStage == 1) {
            DrawCell(Floor(t.X), Floor(t.Y));
            DrawCell(Ceil(t.X), Ceil(t.Y));
            t.ExplStage = 0;
            ExplSound = false;
        }
    }
}

void Battle::MoveTankSprite(int s) {
    const Tank& t = Tnk(s);
    FillBox(t.OldX, t.OldY, t.OldX + BoxSize, t.OldY + BoxSize, Pics.BackColour);

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool standing = false;
    if (t.MoveDir == DirLeft || t.MoveDir == DirRight) {
        x1 = Floor(t.X);
        x2 = Ceil(t.X);
        y1 = y2 = RoundEven(t.Y);
    } else if (t.MoveDir == DirUp || t.MoveDir == DirDown) {
        x1 = x2 = RoundEven(t.X);
        y1 = Floor(t.Y);
        y2 = Ceil(t.Y);
    } else if (t.X == t.OldX && t.Y == t.OldY) {
        standing = true;
    } else if (t.X != t.OldX) {
        // The step ended in this tick: the cell it left and the cell it reached.
        x1 = Floor(t.OldX);
        x2 = Ceil(t.OldX);
        y1 = y2 = RoundEven(t.Y);
    } else {
        x1 = x2 = RoundEven(t.X);
        y1 = Floor(t.OldY);
        y2 = Ceil(t.OldY);
    }
    DrawTank(x1, y1, x2, y2, s, standing);
}

void Battle::DrawTank(int x1, int y1, int x2, int y2, int s, bool standing) {
    const Tank& t = Tnk(s);
    if (standing) {
        // Cover hides a tank standing in it; deep ground lies under it.
        const int c = CellAt(RoundEven(t.X), RoundEven(t.Y));
        if (c == Empty) {
            DrawTankSprite(s);
        } else if (c == Cover) {
            DrawPicture(Pics.Tiles[0], t.X, t.Y);
        } else if (c == Deep) {
            DrawPicture(Pics.Tiles[1], t.X, t.Y);
            DrawTankSprite(s);
        }
        return;
    }
    const int a = CellAt(x1, y1);
    const int b = CellAt(x2, y2);
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    if (a == Deep) DrawPicture(Pics.Tiles[1], fx1, fy1);
    if (b == Deep) DrawPicture(Pics.Tiles[1], fx2, fy2);
    if (!(a == Cover && b == Cover)) DrawTankSprite(s);
    if (a == Cover) DrawPicture(Pics.Tiles[0], fx1, fy1);
    if (b == Cover) DrawPicture(Pics.Tiles[0], fx2, fy2);
}

void Battle::DrawTankSprite(int s) {
    Tank& t = Tnk(s);
    if (t.SpawnDelay > 0) {
        // 12 and 11 show frame 5, ..., 2 and 1 show frame 0; only drawing counts it down.
        DrawPicture(Pics.SpawnPics[static_cast<std::size_t>((t.SpawnDelay + 1) / 2 - 1)], t.X, t.Y);
        t.SpawnDelay -= 1;
        return;
    }
    const int pic = (t.Armour - 1) * 4 + t.Dir - 1;
    if (pic >= 0 && pic < 16) DrawPicture(Pics.TankPics[static_cast<std::size_t>(pic)], t.X, t.Y);
    if (t.CanCross != 0) OutlineBox(t.X, t.Y, t.X + BoxSize, t.Y + BoxSize, CrossingOutline);
    if (t.Shielded) OutlineBox(t.X + 0.02f, t.Y + 0.02f, t.X + 0.92f, t.Y + 0.92f, ShieldOutline);
}

void Battle::RedrawHitCells() {
    for (int s = NTnk(); s <= N(); ++s) {
        const Tank& t = Tnk(s);
        for (int k = 1; k <= t.ShotSlots(); ++k)
            if (t.Shot(k).Hit) DrawCell(t.Shot(k).CellX, t.Shot(k).CellY);
    }
}

bool Battle::SoundPlaying() const {
    const double pos = player_->position();
    return pos != 0 && player_->length() != pos;
}

void Battle::DrawB() {
    if (surface_ != nullptr) surface_->set_layer(platform::DrawSurface::Layer::VisibleOnly);
    for (int s = NTnk(); s <= N(); ++s) {
        const Tank& t = Tnk(s);
        for (int k = 1; k <= t.ShotSlots(); ++k) {
            const Shot& shot = t.Shot(k);
            // Shots over cover are hidden.
            if (shot.Active && t.Alive && CellAt(Floor(shot.X), Floor(shot.Y)) != Cover)
                DrawShot(s, k);
            if (!shot.Burst) continue;
            // An impact never interrupts another sound, nor sounds during an explosion.
            if (s <= 0 && !ExplSound && Sound && player_ != nullptr && !SoundPlaying())
                PlaySound(0);
            const float cx = static_cast<float>(shot.CellX);
            const float cy = static_cast<float>(shot.CellY);
            switch (shot.Dir) {
                case DirLeft:
                    DrawPicture(Pics.ImpactPic, cx + 0.9f, cy + 0.4f);
                    break;
                case DirUp:
                    DrawPicture(Pics.ImpactPic, cx + 0.4f, cy + 0.9f);
                    break;
                case DirRight:
                    DrawPicture(Pics.ImpactPic, cx - 0.1f, cy + 0.4f);
                    break;
                case DirDown:
                    DrawPicture(Pics.ImpactPic, cx + 0.4f, cy - 0.1f);
                    break;
                default:
                    break;
            }
        }
    }
    if (surface_ != nullptr) surface_->set_layer(platform::DrawSurface::Layer::Persistent);
}

void Battle::DrawShot(int s, int k) {
    const Tank& t = Tnk(s);
    const Shot& shot = t.Shot(k);
    const int p = t.Power == 0 ? 1 : t.Power;
    const int pic = (p - 1) * 4 + shot.Dir - 1;
    if (pic >= 0 && pic < 16)
        DrawPicture(Pics.ShotPics[static_cast<std::size_t>(pic)], shot.X - 0.18f, shot.Y - 0.18f);
}

}  // namespace engine
