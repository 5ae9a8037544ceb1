#include "util/linux/vesk_clipboard.h"

#include "util/linux/VeskX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

// Property reads ask for this many 32-bit units, that is for everything.
constexpr long kWholeProperty = 0x1FFFFFFF;
const char* const kSelectionProperty = "SDL_SELECTION";

std::string& clipboardText() {
  static std::string* text = new std::string;
  return *text;
}

enum class OwnerAnswer { kConverted, kRefused, kTimedOut };

// Waits for the SelectionNotify addressed to the window, taking only that
// event from the queue so that SDL still sees every other one.
OwnerAnswer waitForOwner(Display* display, Window window) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kVeskPasteTimeoutMs);
  XFlush(display);
  while (true) {
    XEvent event;
    while (XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
      if (event.xselection.selection != XA_PRIMARY) continue;
      return event.xselection.property == None ? OwnerAnswer::kRefused : OwnerAnswer::kConverted;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return OwnerAnswer::kTimedOut;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, static_cast<int>(left)) > 0) XEventsQueued(display, QueuedAfterReading);
  }
}

// One property read from offset 0 to its end, freed when it goes.
struct Property {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;

  Property(Display* display, Window window, Atom property, Atom wantedType, bool remove) {
    unsigned long left = 0;
    if (XGetWindowProperty(display, window, property, 0, kWholeProperty, remove ? True : False, wantedType, &type,
                           &format, &count, &left, &data) != Success) {
      data = nullptr;
    }
  }
  ~Property() {
    if (data != nullptr) XFree(data);
  }
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  bool has(Atom wantedType) const { return data != nullptr && type == wantedType; }
};

// Replaces the text with the property's STRING data; a failed or empty
// read leaves it as it was.
void readString(Display* display, Window window, Atom property, bool remove, std::string& text) {
  const Property read(display, window, property, XA_STRING, remove);
  if (read.has(XA_STRING) && read.format == 8 && read.count > 0) {
    text.assign(reinterpret_cast<const char*>(read.data), read.count);
  }
}

void answerRequest(const XSelectionRequestEvent& request) {
  Display* display = request.display;
  XSelectionEvent reply;
  std::memset(&reply, 0, sizeof reply);
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.time = request.time;
  reply.target = None;
  reply.property = None;
  // Clients of the oldest conventions name no property: the target stands in.
  const Atom property = request.property != None ? request.property : request.target;

  VeskXErrorTrap trap(display);
  {
    const Property cut(display, DefaultRootWindow(display), XA_CUT_BUFFER0, request.target, false);
    if (cut.has(request.target)) {
      unsigned long count = cut.count;
      if (cut.type == XA_STRING && count > 0 && cut.data[count - 1] == '\0') --count;
      XChangeProperty(display, request.requestor, property, cut.type, cut.format, PropModeReplace, cut.data,
                      static_cast<int>(count));
      reply.target = cut.type;
      reply.property = property;
    }
  }
  XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XSync(display, False);
}

}  // namespace

int vesk_initclipboard() {
  VeskX11 x11;
  if (!x11.query()) return 0;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(&vesk_clipboardfilter);
  return 1;
}

int vesk_clipboardfilter(const SDL_Event* event) {
  if (event != nullptr && event->type == SDL_SYSWMEVENT && event->syswm.msg != nullptr &&
      event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event->syswm.msg->event.xevent;
    if (x.type == SelectionRequest) answerRequest(x.xselectionrequest);
  }
  return 1;
}

void vesk_putclipboard(const char* text) {
  std::string& kept = clipboardText();
  kept = text ? text : "";
  VeskX11 x11;
  if (!x11.query()) return;
  VeskX11Lock lock(x11);
  Display* display = x11.display;
  XChangeProperty(display, DefaultRootWindow(display), XA_CUT_BUFFER0, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kept.data()), static_cast<int>(kept.size()));
  if (XGetSelectionOwner(display, XA_PRIMARY) != x11.window) {
    XSetSelectionOwner(display, XA_PRIMARY, x11.window, CurrentTime);
  }
  XFlush(display);
}

const char* vesk_getclipboard() {
  std::string& text = clipboardText();
  VeskX11 x11;
  if (!x11.query()) return text.c_str();
  VeskX11Lock lock(x11);
  Display* display = x11.display;
  Window source = DefaultRootWindow(display);
  Atom property = XA_CUT_BUFFER0;
  bool fromOwner = false;
  const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
  if (owner != None && owner != x11.window) {
    const Atom selection = XInternAtom(display, kSelectionProperty, False);
    XConvertSelection(display, XA_PRIMARY, XA_STRING, selection, x11.window, CurrentTime);
    switch (waitForOwner(display, x11.window)) {
      case OwnerAnswer::kConverted:
        source = x11.window;
        property = selection;
        fromOwner = true;
        break;
      case OwnerAnswer::kRefused:
        return text.c_str();
      case OwnerAnswer::kTimedOut:
        break;  // the owner does not answer: the cut buffer it is
    }
  }
  // The converted text is the window's own property and is taken away once
  // read, so that a later refused paste cannot find it again.
  readString(display, source, property, fromOwner, text);
  return text.c_str();
}
