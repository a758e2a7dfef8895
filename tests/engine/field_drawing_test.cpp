#include <gtest/gtest.h>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;
using platform::Colour;
using platform::Image;
using platform::rgb;

constexpr Colour kBack = rgb(1, 2, 3);
Colour TileColour(int i) {
    return rgb(10 + i, 200, 0);
}
Colour TankColour(int i) {
    return rgb(10 + i, 0, 200);
}
Colour SpawnColour(int i) {
    return rgb(100 + i, 50, 50);
}
Colour ExplColour(int i) {
    return rgb(150 + i, 60, 60);
}
Colour ShotColour(int i) {
    return rgb(200 + i, 70, 70);
}
constexpr Colour kImpact = rgb(250, 250, 1);

// A drawing arena whose every picture is a box of its own colour.
struct DrawArena : Arena {
    explicit DrawArena(int enemies = 1) : Arena(enemies, 0, true) {
        FieldPictures& p = b.Pics;
        for (int i = 0; i < 15; ++i)
            p.Tiles[static_cast<std::size_t>(i)] = Image(28, 28, TileColour(i));
        for (int i = 0; i < 16; ++i) {
            p.TankPics[static_cast<std::size_t>(i)] = Image(27, 27, TankColour(i));
            p.ShotPics[static_cast<std::size_t>(i)] = Image(10, 10, ShotColour(i));
        }
        for (int i = 0; i < 6; ++i)
            p.SpawnPics[static_cast<std::size_t>(i)] = Image(27, 27, SpawnColour(i));
        for (int i = 0; i < 5; ++i)
            p.ExplPics[static_cast<std::size_t>(i)] = Image(27, 27, ExplColour(i));
        p.ImpactPic = Image(10, 10, kImpact);
        p.BackColour = kBack;
        surface.set_back_colour(kBack);
        b.Snd = {"sound/bomb.wav", "sound/tnkdes.wav", "sound/bonus.wav"};
        b.DrawTanks(0);
    }
    Colour Seen(float x, float y) const { return surface.read_pixel(x, y); }
    Colour Kept(float x, float y) const {
        return surface.persistent().pixel(surface.to_px_x(x), surface.to_px_y(y));
    }
    void Tick() {
        b.Timer1_Timer();
        clock.advance(0.125);
    }
};

TEST(FieldDrawing, AppearanceShowsFramesFiveToZeroTwiceEach) {
    DrawArena a;
    Tank& p = a.Place(0, 5, 5);
    p.SpawnDelay = 12;
    std::vector<Colour> seen;
    for (int i = 0; i < 13; ++i) {
        a.Tick();
        seen.push_back(a.Seen(5.5f, 5.5f));
    }
    const std::vector<Colour> want = {
        SpawnColour(5), SpawnColour(5), SpawnColour(4), SpawnColour(4), SpawnColour(3),
        SpawnColour(3), SpawnColour(2), SpawnColour(2), SpawnColour(1), SpawnColour(1),
        SpawnColour(0), SpawnColour(0), TankColour(1)};  // armour 1, facing up
    EXPECT_EQ(seen, want);
}

TEST(FieldDrawing, CoverHidesAStandingTankWhoseAppearanceThenNeverEnds) {
    DrawArena a;
    a.b.Grid(5, 5) = Cover;
    Tank& p = a.Place(0, 5, 5);
    p.SpawnDelay = 12;
    p.WantDir = DirUp;
    for (int i = 0; i < 20; ++i) a.Tick();
    EXPECT_EQ(a.Seen(5.5f, 5.5f), TileColour(0));
    EXPECT_EQ(p.SpawnDelay, 12);
    EXPECT_EQ(p.Y, 5.0f) << "it never becomes active";
}

TEST(FieldDrawing, DeepGroundLiesUnderAMovingTankAndIsRepaintedOnArrival) {
    DrawArena a;
    a.b.Grid(5, 5) = Deep;
    a.b.DrawTanks(0);
    Tank& p = a.Place(0, 5, 5, DirRight);
    p.CanCross = 1;  // drawn with its blue outline
    p.WantDir = DirRight;
    for (int i = 0; i < 3; ++i) a.Tick();
    ASSERT_FLOAT_EQ(p.X, 5.3f);
    EXPECT_EQ(a.Seen(5.1f, 5.5f), TileColour(1)) << "the part it left shows deep ground";
    EXPECT_EQ(a.Seen(5.6f, 5.5f), TankColour(2)) << "armour 1 facing right";
    EXPECT_EQ(a.Seen(5.3f, 5.3f), CrossingOutline);
    for (int i = 0; i < 7; ++i) a.Tick();
    ASSERT_EQ(p.X, 6.0f);
    EXPECT_EQ(a.Seen(5.5f, 5.5f), TileColour(1));
    EXPECT_EQ(a.Seen(6.5f, 5.5f), TankColour(2));
}

TEST(FieldDrawing, CoverIsDrawnOverTheHalfOfATankInsideIt) {
    DrawArena a;
    a.b.Grid(6, 5) = Cover;
    a.b.DrawTanks(0);
    Tank& p = a.Place(0, 5, 5, DirRight);
    p.WantDir = DirRight;
    for (int i = 0; i < 4; ++i) a.Tick();
    EXPECT_EQ(a.Seen(5.6f, 5.5f), TankColour(2));
    EXPECT_EQ(a.Seen(6.2f, 5.5f), TileColour(0));
}

TEST(FieldDrawing, ShotsShowForOneFrameAndHideOverCover) {
    DrawArena a;
    a.b.Grid(10, 5) = Cover;
    a.b.DrawTanks(0);
    a.Place(0, 2, 5, DirRight);
    Shot& s = a.Fly(0, 1, 9.0f, 5.5f, DirRight);
    a.Tick();  // 9.3
    EXPECT_EQ(a.Seen(s.X, s.Y), ShotColour(2)) << "power 0 draws as power 1, flying right";
    EXPECT_EQ(a.Kept(s.X, s.Y), kBack) << "shots are not part of the persistent image";
    a.Tick();  // 9.6
    a.Tick();  // 9.9
    a.Tick();  // 10.2, over the cover
    ASSERT_EQ(static_cast<int>(s.X), 10);
    EXPECT_EQ(a.Seen(s.X, s.Y), TileColour(0));
    EXPECT_EQ(a.Seen(9.9f, 5.5f), kBack) << "the last frame's shot is gone";
    for (int i = 0; i < 3; ++i) a.Tick();  // 11.1
    EXPECT_EQ(a.Seen(s.X, s.Y), ShotColour(2));
}

TEST(FieldDrawing, WallHitRepaintsTheCellAndDrawsTheImpact) {
    DrawArena a;
    a.b.Grid(7, 5) = Brick;
    a.b.DrawTanks(0);
    a.Place(0, 2, 5, DirRight);
    a.Fly(0, 1, 6.9f, 5.5f, DirRight);
    a.Tick();
    EXPECT_EQ(a.b.Grid(7, 5), Brick2);
    EXPECT_EQ(a.Kept(7.5f, 5.5f), TileColour(Brick2 - 1));
    // Flying right, the impact sits at the left edge of the cell it reached.
    EXPECT_EQ(a.Seen(6.95f, 5.5f), kImpact);
}

TEST(FieldDrawing, ImpactSoundForPlayersOnlyAndNeverDuringAnExplosion) {
    struct Case {
        const char* what;
        int shooter;
        bool exploding;
        bool busy;
        bool plays;
    } cases[] = {
        {"player shot", 0, false, false, true},
        {"enemy shot", 1, false, false, false},
        {"player shot during an explosion", 0, true, false, false},
        {"player shot while a sound plays", 0, false, true, false},
    };
    for (const auto& c : cases) {
        DrawArena a(2);
        a.b.Sound = true;
        a.b.Grid(7, 5) = Brick;
        a.b.StopMode = 1;  // the enemy neither chooses nor fires
        a.b.StopStart = a.clock.now();
        a.Place(0, 2, 6);
        Tank& e = a.Place(1, 0, 2);  // in the base column: no draw for DecideFire
        (void)e;
        if (c.exploding) {
            a.b.ExplSound = true;
            a.b.Tnk(2).ExplStage = 6;  // a later slot's explosion keeps ExplSound on
        }
        if (c.busy) {
            a.sound.playing_for(3);
            a.sound.set_file("sound/bonus.wav");
            a.sound.play();
        }
        const int before = a.sound.plays();
        a.Fly(c.shooter, 1, 6.9f, 5.5f, DirRight);
        a.Tick();
        const bool impact = a.sound.plays() > before && a.sound.last_played() == a.b.Snd[0];
        EXPECT_EQ(impact, c.plays) << c.what;
    }
}

TEST(FieldDrawing, ExplosionSoundStartsWithTheFirstFrameAndIsNotRestarted) {
    DrawArena a;
    a.b.Sound = true;
    a.sound.playing_for(2);
    Tank& e = a.b.Tnk(1);
    e.X = 8;
    e.Y = 8;
    e.ExplStage = 6;
    std::vector<Colour> frames;
    for (int i = 0; i < 6; ++i) {
        a.Tick();
        frames.push_back(a.Seen(8.5f, 8.5f));
    }
    EXPECT_EQ(a.sound.plays(), 1);
    EXPECT_EQ(a.sound.last_played(), a.b.Snd[1]);
    EXPECT_EQ(frames, (std::vector<Colour>{ExplColour(4), ExplColour(3), ExplColour(2),
                                           ExplColour(1), ExplColour(0), kBack}));
}

TEST(FieldDrawing, DestroyedTankExplodesInTheSameTick) {
    DrawArena a;
    Tank& p = a.Place(0, 2, 5);
    p.Power = 2;
    Tank& e = a.Place(1, 8, 8);
    a.b.StopMode = 1;
    a.b.StopStart = a.clock.now();
    a.rnd.push(0.0f);  // DecideFire
    a.Tick();
    EXPECT_EQ(a.Seen(8.5f, 8.5f), TankColour(1));
    a.Fly(0, 1, 8.5f, 8.2f, DirDown);
    a.rnd.push(0.0f);
    a.Tick();
    EXPECT_FALSE(e.Alive);
    EXPECT_EQ(a.Seen(8.5f, 8.5f), ExplColour(4));
}

TEST(FieldDrawing, GameOverDrawsOnlyTheRuinedBase) {
    DrawArena a;
    Tank& p = a.Place(0, 0, 17, DirDown);
    a.Tick();
    EXPECT_EQ(a.Seen(0.5f, 17.05f), TankColour(3));  // armour 1 facing down
    a.Fly(0, 1, 0.5f, 19.9f, DirDown);
    p.WantDir = DirDown;
    a.Tick();
    EXPECT_TRUE(a.b.GameOver);
    EXPECT_EQ(p.Y, 17.1f);
    EXPECT_EQ(a.Seen(0.5f, 20.5f), TileColour(BaseRuin - 1));
    EXPECT_EQ(a.Seen(0.5f, 17.05f), TankColour(3)) << "the tank is not redrawn at its new place";
    EXPECT_EQ(a.Seen(0.5f, 18.05f), kBack);
}

}  // namespace
