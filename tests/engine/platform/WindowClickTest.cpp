// The one test on a real X window: Xvfb is started for it, the App opens a
// visible window there, and XTest moves and clicks the X server's pointer
// over a UI button, so the click travels the whole way: X server, SDL, the
// event pump, the UI event system, the button, and back to the screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Xlib's macros (None, Bool, Status...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace eng {
namespace {

// Starts Xvfb on a free display and stops it again. The server gets no
// handle on the test's output (a server left behind by a crashed test would
// otherwise keep the test runner waiting for the end of that output) and
// dies with the test process.
class XvfbServer {
  public:
    XvfbServer() {
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt)
            Start();
    }
    ~XvfbServer() { Stop(); }
    const std::string& display() const { return display_; }

  private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            const int devNull = open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                dup2(devNull, STDIN_FILENO);
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t n = -1;
        do {
            n = read(fds[0], buffer, sizeof buffer - 1);
        } while (n < 0 && errno == EINTR);
        close(fds[0]);
        if (n > 0) {
            display_ = ":" + std::string(buffer, buffer + n - (buffer[n - 1] == '\n'));
            if (AcceptsClients()) return;
            display_.clear();
        }
        Stop();
    }
    // Under load the server can announce its display before a client gets
    // through; the window must not be the first to try.
    bool AcceptsClients() const {
        for (int i = 0; i < 50; ++i) {
            if (Display* x = XOpenDisplay(display_.c_str())) {
                XCloseDisplay(x);
                return true;
            }
            usleep(100 * 1000);
        }
        return false;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
};

TEST(WindowClick, ClickingAButtonInTheRealWindowChangesWhatIsDrawn) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = oldDriver ? oldDriver : "";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Screen::Reset();
    Input::Reset();
    {
        World world;
        AppSettings settings;
        settings.vsync = false;
        App app(world, settings);
        app.Open();
        world.CreateObject("camera")->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
        Image* face = nullptr;
        {
            World::BuildScope scope(world);
            SceneObject* canvas = world.CreateObjectWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            SceneObject* button =
                world.CreateObjectWith<RectTransform>("Button", &canvas->transform());
            static_cast<RectTransform&>(button->transform()).SetSizeDelta({400, 200});
            face = button->AddComponent<Image>();
            face->SetColor(Color(1, 0, 0, 1));
            button->AddComponent<Button>()->onClick.AddListener(
                [face] { face->SetColor(Color(0, 1, 0, 1)); });
        }
        for (int i = 0; i < 5; ++i)
            app.Frame(1.0 / 60.0);

        Display* x = XOpenDisplay(server.display().c_str());
        ASSERT_NE(x, nullptr);
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(app.window(), &wx, &wy);
        XTestFakeMotionEvent(x, -1, wx + 270, wy + 480, CurrentTime);
        XFlush(x);
        for (int i = 0; i < 3; ++i)
            app.Frame(1.0 / 60.0);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XFlush(x);
        for (int i = 0; i < 3; ++i)
            app.Frame(1.0 / 60.0);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        XCloseDisplay(x);
        ImageBuffer shot;
        for (int i = 0; i < 30 && face->color().g < 0.5f; ++i) {
            app.Frame(1.0 / 60.0);
            usleep(2000);  // the X server delivers on its own clock
        }
        app.Frame(1.0 / 60.0);
        ASSERT_TRUE(app.Capture(shot));
        const std::size_t i =
            (static_cast<std::size_t>(shot.height - 1 - 480) * shot.width + 270) * 4;
        EXPECT_GT(shot.rgba[i + 1], 200) << "the button did not turn green";
        EXPECT_LT(shot.rgba[i], 40);
    }
    if (savedDriver.empty()) {
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    }
    Screen::Reset();
    Input::Reset();
}

}  // namespace
}  // namespace eng
