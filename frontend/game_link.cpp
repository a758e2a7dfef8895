// The front end's link to the game screen.
#include "frontend/links.h"
#include "game/form1.h"

namespace frontend {
namespace {

class Form1Link : public GameScreen {
  public:
    explicit Form1Link(platform::ui::App& app) : f_(std::make_unique<game::Form1>(app)) {}
    platform::ui::Form& form() override { return *f_; }
    bool Sound() const override { return f_->Sound(); }
    void SetSound(bool on) override { f_->SetSound(on); }
    int CLev() const override { return f_->CLev(); }
    void SetCLev(int level) override { f_->SetCLev(level); }
    int NTnk() const override { return f_->NTnk(); }
    void SetNTnk(int ntnk) override { f_->SetNTnk(ntnk); }
    int Lev() const override { return f_->Lev(); }
    void SetLev(int level) override { f_->SetLev(level); }
    int N() const override { return f_->N(); }
    void SetN(int n) override { f_->SetN(n); }
    int MaxTank() const override { return f_->MaxTank(); }
    void SetMaxTank(int quota) override { f_->SetMaxTank(quota); }
    int Difc() const override { return f_->Difc(); }
    void SetDifc(int difficulty) override { f_->SetDifc(difficulty); }
    bool LoadLevel(bool NGame, int Level, const std::string& FileName) override {
        return f_->LoadLevel(NGame, Level, FileName);
    }
    bool LoadSkin(const std::string& FileName) override { return f_->LoadSkin(FileName); }
    platform::ui::Timer& Timer1() override { return *f_->Timer1; }
    platform::ui::Control& Pic1() override { return *f_->Pic1; }

  private:
    std::unique_ptr<game::Form1> f_;
};

}  // namespace

std::unique_ptr<GameScreen> make_game_screen(platform::ui::App& app) {
    return std::make_unique<Form1Link>(app);
}

}  // namespace frontend
