// The clipboard, desktop queries and message screen against a real X
// server (Xvfb under ctest). Every test skips, saying why, when no X server
// can be reached.

#include "util/linux/vesk_clipboard.h"
#include "util/linux/vesk_desktop.h"
#include "util/linux/vesk_messagefont.h"
#include "util/linux/vesk_screen.h"

#include "EnvScope.h"

// gtest before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 64;
constexpr int kWindowHeight = 48;
constexpr auto kWaitLimit = std::chrono::seconds(5);

// Fetches the whole property in one request: the length counts 32-bit units, so 0x1FFFFFFF allows
// 2147483644 bytes. A missing property still returns Success, but with no type, so the type check
// is what detects it. On failure text keeps its old value.
bool readProperty(Display* display, Window window, Atom property, Atom type, std::string& text) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, window, property, 0, 0x1FFFFFFF, False, type, &actual, &format, &count, &left, &data);
  const bool ok = status == Success && actual == type && data != nullptr;
  if (ok) text.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return ok;
}

// A second X client with a window of its own, as another program would be.
class OtherClient {
public:
  // The window is never mapped; it is there to own a selection and to receive properties and
  // events.
  OtherClient() : mDisplay(XOpenDisplay(nullptr)) {
    if (mDisplay) mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
  }
  ~OtherClient() {
    if (mDisplay) XCloseDisplay(mDisplay);
  }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  Display* display() const { return mDisplay; }
  Window window() const { return mWindow; }

  void request(Atom target, Atom property) {
    XConvertSelection(mDisplay, XA_PRIMARY, target, property, mWindow, CurrentTime);
    XFlush(mDisplay);
  }
  // Pumps SDL (whose filter answers) until the answer arrives; false on
  // timeout. The property of the answer is returned (None: refused).
  bool awaitAnswer(Atom& property) {
    const Clock::time_point end = Clock::now() + kWaitLimit;
    while (Clock::now() < end) {
      // The selection's owner may be the SDL window in this same thread, so waiting in
      // XNextEvent() would block the one who has to answer.
      SDL_PumpEvents();
      XEvent event;
      if (XCheckTypedWindowEvent(mDisplay, mWindow, SelectionNotify, &event)) {
        property = event.xselection.property;
        return true;
      }
      pollfd fd = {ConnectionNumber(mDisplay), POLLIN, 0};
      // Waits at most 10 ms for the socket, so the loop neither spins nor leaves SDL unpumped for
      // long; what arrived is moved into Xlib's queue for the next check.
      if (poll(&fd, 1, 10) > 0) XEventsQueued(mDisplay, QueuedAfterReading);
    }
    return false;
  }

private:
  Display* mDisplay;
  Window mWindow = 0;
};

// Another program that owns the selection and answers requests for it with
// its text (or refuses them), in a child process of its own.
class OwnerProcess {
public:
  // vesk_getclipboard() does not return while it waits for the owner, so an owner in this thread
  // could not answer it. One pipe carries the child's ready signal to the parent; the other tells
  // the child, by being closed, to stop.
  OwnerProcess(const std::string& text, bool refuse) {
    int ready[2], control[2];
    if (pipe(ready) != 0 || pipe(control) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      close(ready[0]);
      // The child must not hold the writing end of its own control pipe: as long as any copy is
      // open, the parent's close brings no hang-up.
      close(control[1]);
      serve(text, refuse, ready[1], control[0]);
      // _exit() keeps the child from running the exit handlers and flushing the output buffers it
      // inherited from the test program.
      _exit(0);
    }
    // With the parent's copy closed, a child that dies early ends the pipe: poll() returns, read()
    // gives 0 and the owner counts as not ready, without waiting out the 5 seconds.
    close(ready[1]);
    close(control[0]);
    mControl = control[1];
    pollfd fd = {ready[0], POLLIN, 0};
    char c = 0;
    mReady = poll(&fd, 1, 5000) > 0 && read(ready[0], &c, 1) == 1 && c == 'r';
    close(ready[0]);
  }
  ~OwnerProcess() {
    // Has to come before waitpid(), which would otherwise last until the child reaches its own
    // limit of 20 seconds.
    if (mControl >= 0) close(mControl);  // tells the child to end
    if (mPid > 0) waitpid(mPid, nullptr, 0);
  }
  OwnerProcess(const OwnerProcess&) = delete;
  OwnerProcess& operator=(const OwnerProcess&) = delete;

  bool ready() const { return mReady; }

private:
  static void serve(const std::string& text, bool refuse, int readyFd, int controlFd) {
    // The connection is opened after the fork: sharing one inherited from the parent would mix two
    // processes' requests in one stream.
    Display* display = XOpenDisplay(nullptr);
    if (!display) _exit(1);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, XA_PRIMARY) != window) _exit(2);
    // Sent only after the server has confirmed the new owner, so a test that sees ready() return
    // true can paste at once.
    if (write(readyFd, "r", 1) != 1) _exit(3);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply;
        std::memset(&reply, 0, sizeof reply);
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // The reply starts out as a refusal, which a requestor recognises by the property None;
        // that changes only once the text is stored.
        reply.property = None;
        if (!refuse && request.target == XA_STRING) {
          XChangeProperty(display, request.requestor, request.property, XA_STRING, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
          reply.property = request.property;
        }
        XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
      }
      pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {controlFd, POLLIN, 0}};
      poll(fds, 2, 100);
      // A closed pipe shows up as POLLHUP, which poll() reports without being asked for it, hence
      // the test for any event.
      if (fds[1].revents != 0) break;
    }
    XCloseDisplay(display);
  }

  pid_t mPid = -1;
  int mControl = -1;
  bool mReady = false;
};

// Keeps the GL libraries loaded to the end of the process, so that the leak
// checker can tell their own caches from leaks of the game's code.
void keepGlLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("GL") != std::string::npos || name.find("dri") != std::string::npos ||
            name.find("gallium") != std::string::npos || name.find("LLVM") != std::string::npos) {
          // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE then keeps
          // it mapped when it is closed later. The GL screen has to exist before this runs, or its
          // libraries may not be there to mark.
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

class XDesktop : public testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set (run under scripts/with-xvfb)";
    // One connection stays open for the whole run: an X server that loses
    // its last client resets, and refuses connections while it does.
    static Display* keepAlive = XOpenDisplay(nullptr);
    // The result is kept for the whole run: if the first attempt failed, the later tests skip too,
    // without trying again.
    if (keepAlive == nullptr) GTEST_SKIP() << "no X server answers at DISPLAY=" << std::getenv("DISPLAY");
    // SDL_Init() reads the variable when it picks its driver, so it must be set first.
    mEnv.set("SDL_VIDEODRIVER", "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    mStarted = true;
  }
  void TearDown() override {
    // TearDown() also runs after a skipped or failed SetUp(), when SDL was not started.
    if (mStarted) SDL_Quit();
  }

  void openWindow() {
    ASSERT_NE(SDL_SetVideoMode(kWindowWidth, kWindowHeight, 0, SDL_SWSURFACE), nullptr) << SDL_GetError();
    ASSERT_EQ(vesk_initclipboard(), 1);
    SDL_SysWMinfo info;
    // SDL_GetWMInfo() needs the version filled in beforehand to know which structure the caller
    // was built with.
    SDL_VERSION(&info.version);
    ASSERT_GT(SDL_GetWMInfo(&info), 0);
    mWindow = info.info.x11.window;
  }

  qvtest::EnvScope mEnv;
  bool mStarted = false;
  Window mWindow = 0;
};

}  // namespace

TEST_F(XDesktop, CopyThenPasteInTheSameWindow) {
  openWindow();
  vesk_putclipboard("same window");
  EXPECT_STREQ(vesk_getclipboard(), "same window");

  OtherClient other;
  ASSERT_NE(other.display(), nullptr);
  EXPECT_EQ(XGetSelectionOwner(other.display(), XA_PRIMARY), mWindow);
  std::string cut;
  ASSERT_TRUE(readProperty(other.display(), DefaultRootWindow(other.display()), XA_CUT_BUFFER0, XA_STRING, cut));
  EXPECT_EQ(cut, "same window");

  // Owning the selection itself, the window reads the cut buffer back.
  const std::string changed = "changed by another program";
  XChangeProperty(other.display(), DefaultRootWindow(other.display()), XA_CUT_BUFFER0, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(changed.data()),
                  static_cast<int>(changed.size()));
  // The server promises no order between two connections, so the change must be carried out before
  // the paste asks over SDL's connection.
  XSync(other.display(), False);
  EXPECT_EQ(std::string(vesk_getclipboard()), changed);
}

TEST_F(XDesktop, AnotherWindowPastesWhatWasCopied) {
  openWindow();
  OtherClient other;
  ASSERT_NE(other.display(), nullptr);
  const std::string text = "round trip: (1,2,3)>(0,1,0)^(0,0,1) \"quoted\" $HOME";
  vesk_putclipboard(text.c_str());

  const Atom property = XInternAtom(other.display(), "QV_PASTE", False);
  other.request(XA_STRING, property);
  Atom answered = None;
  ASSERT_TRUE(other.awaitAnswer(answered));
  ASSERT_EQ(answered, property);
  std::string pasted;
  ASSERT_TRUE(readProperty(other.display(), other.window(), property, XA_STRING, pasted));
  EXPECT_EQ(pasted, text);

  // A type the cut buffer does not hold is refused.
  other.request(XInternAtom(other.display(), "UTF8_STRING", False), property);
  ASSERT_TRUE(other.awaitAnswer(answered));
  EXPECT_EQ(answered, static_cast<Atom>(None));

  // A client naming no property gets the text under the target's name.
  other.request(XA_STRING, None);
  ASSERT_TRUE(other.awaitAnswer(answered));
  ASSERT_EQ(answered, XA_STRING);
  ASSERT_TRUE(readProperty(other.display(), other.window(), XA_STRING, XA_STRING, pasted));
  EXPECT_EQ(pasted, text);
}

TEST_F(XDesktop, ARequestorThatVanishesDoesNotEndTheGame) {
  openWindow();
  vesk_putclipboard("nobody will read this");
  {
    OtherClient other;
    ASSERT_NE(other.display(), nullptr);
    other.request(XA_STRING, XInternAtom(other.display(), "QV_PASTE", False));
    // Both requests are carried out before SDL is pumped: the question waits to be read while the
    // asking window is already gone. Xlib's default handler for the resulting error would end the
    // process.
    XDestroyWindow(other.display(), other.window());
    XSync(other.display(), False);
  }
  // The filter answers a window that no longer exists: the X error is caught.
  for (int i = 0; i < 20; ++i) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
  EXPECT_STREQ(vesk_getclipboard(), "nobody will read this");
}

TEST_F(XDesktop, PasteFromAnotherOwner) {
  openWindow();
  vesk_putclipboard("ours");
  const std::string text = "from the other program";
  OwnerProcess owner(text, false);
  ASSERT_TRUE(owner.ready());
  EXPECT_EQ(std::string(vesk_getclipboard()), text);
  // The pasted text is kept, and the window's property is taken away.
  OtherClient other;
  std::string left;
  EXPECT_FALSE(readProperty(other.display(), mWindow, XInternAtom(other.display(), "SDL_SELECTION", False),
                            XA_STRING, left));
}

TEST_F(XDesktop, ARefusedPasteKeepsThePreviousText) {
  openWindow();
  vesk_putclipboard("previous");
  OwnerProcess owner("never given", true);
  ASSERT_TRUE(owner.ready());
  EXPECT_STREQ(vesk_getclipboard(), "previous");
}

TEST_F(XDesktop, ADeadOwnerFallsBackToTheCutBufferInTime) {
  openWindow();
  vesk_putclipboard("from the cut buffer");
  OtherClient dead;  // takes the selection and never answers
  ASSERT_NE(dead.display(), nullptr);
  XSetSelectionOwner(dead.display(), XA_PRIMARY, dead.window(), CurrentTime);
  XSync(dead.display(), False);
  // If the window still owned the selection, the paste would read the cut buffer at once and the
  // waiting time below would mean nothing.
  ASSERT_EQ(XGetSelectionOwner(dead.display(), XA_PRIMARY), dead.window());

  // An event for the window arrives while the paste waits; SDL still gets it.
  XEvent note;
  std::memset(&note, 0, sizeof note);
  note.xclient.type = ClientMessage;
  note.xclient.window = mWindow;
  note.xclient.message_type = XInternAtom(dead.display(), "QV_NOTE", False);
  note.xclient.format = 32;
  note.xclient.data.l[0] = 42;
  // With an empty event mask the server sends the event to the client that created the window,
  // here SDL; the 42 marks it for the search below.
  XSendEvent(dead.display(), mWindow, False, 0, &note);
  XSync(dead.display(), False);

  const Clock::time_point start = Clock::now();
  EXPECT_STREQ(vesk_getclipboard(), "from the cut buffer");
  const auto waited = Clock::now() - start;
  // The lower bound, with 50 ms of tolerance, shows that the owner was really waited for; the
  // upper one allows two seconds beyond the timeout.
  EXPECT_GE(waited, std::chrono::milliseconds(kVeskPasteTimeoutMs - 50));
  EXPECT_LT(waited, std::chrono::milliseconds(kVeskPasteTimeoutMs + 2000));

  bool seen = false;
  const Clock::time_point end = Clock::now() + kWaitLimit;
  while (!seen && Clock::now() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_SYSWMEVENT && event.syswm.msg->event.xevent.type == ClientMessage &&
          event.syswm.msg->event.xevent.xclient.data.l[0] == 42) {
        seen = true;
      }
    }
    SDL_Delay(5);
  }
  EXPECT_TRUE(seen);
}

TEST_F(XDesktop, DesktopQueries) {
  openWindow();
  OtherClient other;
  ASSERT_NE(other.display(), nullptr);
  int width = 0, height = 0;
  ASSERT_EQ(vesk_getdesktopsize(&width, &height), 1);
  EXPECT_EQ(width, DisplayWidth(other.display(), DefaultScreen(other.display())));
  EXPECT_EQ(height, DisplayHeight(other.display(), DefaultScreen(other.display())));
  EXPECT_EQ(vesk_getdesktopsize(nullptr, &height), 1);

  ASSERT_EQ(vesk_getwindowsize(&width, &height), 1);
  EXPECT_EQ(width, kWindowWidth);
  EXPECT_EQ(height, kWindowHeight);

  int x = -1, y = -1;
  ASSERT_EQ(vesk_getwindowposition(&x, &y), 1);
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(other.display(), mWindow, DefaultRootWindow(other.display()), 0, 0, &rootX, &rootY, &child);
  XWindowAttributes attributes;
  XGetWindowAttributes(other.display(), mWindow, &attributes);
  // Translating (0,0) gives the corner inside the border, while the reported position is the outer
  // one: an inside corner at 101 with a border of 1 makes 100.
  EXPECT_EQ(x, rootX - attributes.border_width);
  EXPECT_EQ(y, rootY - attributes.border_width);

  XWarpPointer(other.display(), None, DefaultRootWindow(other.display()), 0, 0, 0, 0, 100, 120);
  XSync(other.display(), False);
  ASSERT_EQ(vesk_getpointerposition(&x, &y), 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 120);

  EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_OFF);
  // The return value is the new state, 1 for grabbed and 0 for released; the second call restores
  // the state found before the first.
  EXPECT_EQ(vesk_togglegrab(), 1);
  EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_ON);
  EXPECT_EQ(vesk_togglegrab(), 0);
  EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_OFF);
}

TEST_F(XDesktop, MessageOnAGlScreen) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 240;
  if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) {
    GTEST_SKIP() << "no OpenGL on this X server: " << SDL_GetError();
  }
  using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*);
  const auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  ASSERT_NE(readPixels, nullptr);

  keepGlLibrariesLoaded();
  vesk_showmessage("Hi %d", 7);
  // Rows of 320 * 4 = 1280 bytes are a multiple of 4, so OpenGL's default row alignment adds no
  // padding and the index used in white() and black() holds.
  std::vector<unsigned char> rgba(kWidth * kHeight * 4);
  readPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Row 0 is the bottom of the screen, as glReadPixels() delivers it. The pixel (140, 88) starts
  // at byte (88 * 320 + 140) * 4 = 113200.
  auto white = [&](int x, int y) {
    const unsigned char* p = &rgba[(y * kWidth + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };
  auto black = [&](int x, int y) {
    const unsigned char* p = &rgba[(y * kWidth + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  // Nine empty lines from the top line at 225: the text's raster position is
  // y = 90, its glyphs two rows lower, x centred for four characters.
  const int left = (kWidth - 40) / 2;
  // The four characters take 10 pixels each, so left is 140, and the text's cells cover the rows
  // 88 to 95.
  const int bottom = 90 - 2;
  int lit = 0;
  const std::string text = "Hi 7";
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = vesk_messageglyph(text[i]);
    for (int row = 0; row < 8; ++row) {  // row 0 is the bottom one, in GL's order
      for (int column = 0; column < 8; ++column) {
        // The highest bit is the leftmost pixel: column 0 tests 0x80, column 7 tests 0x01.
        const bool on = glyph[row] & (0x80u >> column);
        const int x = left + 10 * static_cast<int>(i) + column;
        EXPECT_EQ(on, white(x, bottom + row)) << "'" << text[i] << "' at (" << x << "," << bottom + row << ")";
        lit += on ? 1 : 0;
      }
    }
  }
  int whiteCount = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) whiteCount += white(x, y) ? 1 : 0;
  }
  // The cells were compared pixel by pixel above; equal totals show that nothing white lies
  // outside them.
  EXPECT_EQ(whiteCount, lit);
  EXPECT_TRUE(black(0, 0));
}
