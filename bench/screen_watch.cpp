// When the player first sees a screen: watches an X display from outside the game, through the
// X server's damage reports, and takes a fingerprint of the whole screen each time something
// was drawn on it (one pixel in each cell of a grid). On SIGUSR1 the screen as it stands then
// is the screen looked for; the tool prints the wall-clock time (seconds since 1970) of the
// first fingerprint that shows it, and exits. scripts/measure.sh times the menu with it.
//
//   screen_watch            prints "watching" once it watches, then the time on SIGUSR1
//
// A fingerprint shows the screen looked for when nearly every cell that the game changed at
// all (that differs from the screen before anything was drawn) is as in that screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int GridW = 96;
constexpr int GridH = 64;
// The share of the changed cells that must be alike.
constexpr double Alike = 0.98;
// The longest it waits for the signal.
constexpr double GiveUpSeconds = 120;

volatile std::sig_atomic_t asked = 0;

void on_signal(int) {
    asked = 1;
}

double wall_clock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using Fingerprint = std::vector<std::uint32_t>;

// The whole screen read in one request: through shared memory when the server offers it.
class ScreenGrab {
  public:
    explicit ScreenGrab(Display* d) : display_(d), root_(DefaultRootWindow(d)) {
        const int screen = DefaultScreen(d);
        width_ = DisplayWidth(d, screen);
        height_ = DisplayHeight(d, screen);
        if (XShmQueryExtension(d) == 0) return;
        image_ = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                 nullptr, &shm_, width_, height_);
        if (image_ == nullptr) return;
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_,
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~ScreenGrab() {
        if (image_ == nullptr) return;
        XShmDetach(display_, &shm_);
        image_->data = nullptr;
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;

    Fingerprint take() {
        XImage* img = image_;
        if (img != nullptr) {
            XShmGetImage(display_, root_, img, 0, 0, AllPlanes);
        } else {
            img = XGetImage(display_, root_, 0, 0, width_, height_, AllPlanes, ZPixmap);
            if (img == nullptr) return {};
        }
        Fingerprint fp;
        fp.reserve(GridW * GridH);
        for (int gy = 0; gy < GridH; ++gy)
            for (int gx = 0; gx < GridW; ++gx)
                fp.push_back(
                    static_cast<std::uint32_t>(XGetPixel(img, (2 * gx + 1) * width_ / (2 * GridW),
                                                         (2 * gy + 1) * height_ / (2 * GridH))));
        if (img != image_) XDestroyImage(img);
        return fp;
    }

  private:
    Display* display_;
    Window root_;
    int width_ = 0;
    int height_ = 0;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
};

// Among the cells where `wanted` differs from `blank`, the share where `fp` is as `wanted`.
double alike(const Fingerprint& fp, const Fingerprint& wanted, const Fingerprint& blank) {
    int changed = 0, same = 0;
    for (std::size_t i = 0; i < wanted.size() && i < fp.size() && i < blank.size(); ++i) {
        if (wanted[i] == blank[i]) continue;
        ++changed;
        same += fp[i] == wanted[i];
    }
    return changed == 0 ? 0.0 : static_cast<double>(same) / changed;
}

}  // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "screen_watch: cannot open the display\n");
        return 2;
    }
    int damage_event = 0, damage_error = 0;
    if (XDamageQueryExtension(d, &damage_event, &damage_error) == 0) {
        std::fprintf(stderr, "screen_watch: the X server has no damage extension\n");
        return 2;
    }
    std::signal(SIGUSR1, on_signal);
    const Damage damage = XDamageCreate(d, DefaultRootWindow(d), XDamageReportNonEmpty);
    ScreenGrab grab(d);
    const Fingerprint blank = grab.take();
    struct Seen {
        double time;
        Fingerprint fp;
    };
    std::vector<Seen> seen;
    std::printf("watching\n");
    std::fflush(stdout);

    const double start = wall_clock();
    while (asked == 0) {
        bool drawn = false;
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            drawn = drawn || e.type == damage_event + XDamageNotify;
        }
        if (drawn) {
            // The time the drawing was reported; the fingerprint is taken right after.
            const double t = wall_clock();
            XDamageSubtract(d, damage, None, None);
            seen.push_back({t, grab.take()});
            continue;
        }
        if (wall_clock() - start > GiveUpSeconds) {
            std::fprintf(stderr, "screen_watch: no signal came\n");
            return 1;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 200);
    }
    const Fingerprint wanted = grab.take();
    for (const Seen& s : seen) {
        if (alike(s.fp, wanted, blank) >= Alike) {
            std::printf("%.6f\n", s.time);
            return 0;
        }
    }
    std::fprintf(stderr, "screen_watch: the screen never showed what it shows now\n");
    return 1;
}
