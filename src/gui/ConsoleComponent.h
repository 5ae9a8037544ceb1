#ifndef QV_GUI_CONSOLECOMPONENT_H
#define QV_GUI_CONSOLECOMPONENT_H

// The base of every GUI element. A component has a name by which layouts,
// screens and events address it (compared without regard to case), a
// place and size in GUI units in its parent's frame, an opacity (0 when
// new: nothing is drawn until it is set), the enabled, focus, border and
// hidden flags, hover help, the target its own events carry, and its event
// bindings. Subclasses draw themselves in their own frame (0, 0 at the
// top-left corner) and handle the events meant for them; the base runs
// the bindings and the focus protocol around that.
#include "event/EventHandler.h"
#include "gui/ComponentBindings.h"
#include "util/Color.h"
#include "util/Position.h"
#include "util/RCObject.h"

#include <string>

struct Event;

class ConsoleComponent : public event::EventHandler, public RCObject {
public:
  // Says what drawing a component means for one caller.
  class DrawFunctor {
  public:
    explicit DrawFunctor(ConsoleComponent* component) : mComponent(component) {}
    virtual ~DrawFunctor() = default;
    virtual void operator()() = 0;
    // A heap copy the caller owns.
    virtual DrawFunctor* clone() const = 0;
    ConsoleComponent* getComponent() const { return mComponent; }

  protected:
    ConsoleComponent* mComponent;
  };

  class DrawSelfFunctor : public DrawFunctor {
  public:
    using DrawFunctor::DrawFunctor;
    void operator()() override;
    DrawFunctor* clone() const override { return new DrawSelfFunctor(*this); }
  };

  // The background in the colour (its alpha times the opacity), then the
  // component.
  class DrawSelfBackgroundFunctor : public DrawSelfFunctor {
  public:
    DrawSelfBackgroundFunctor(ConsoleComponent* component, const Color& color)
        : DrawSelfFunctor(component), mColor(color) {}
    void operator()() override;
    DrawFunctor* clone() const override { return new DrawSelfBackgroundFunctor(*this); }

  private:
    Color mColor;
  };

  // The component, then its border in the colour (alpha times opacity).
  class DrawSelfBorderFunctor : public DrawSelfFunctor {
  public:
    DrawSelfBorderFunctor(ConsoleComponent* component, const Color& color)
        : DrawSelfFunctor(component), mColor(color) {}
    void operator()() override;
    DrawFunctor* clone() const override { return new DrawSelfBorderFunctor(*this); }

  private:
    Color mColor;
  };

  // Opacity below this draws nothing.
  static constexpr float kMinVisibleAlpha = 0.001f;
  static constexpr float kDefaultSize = 5.0f;

  ConsoleComponent() = default;
  // Copies all but the event target and the focus.
  ConsoleComponent(const ConsoleComponent& other);
  ConsoleComponent& operator=(const ConsoleComponent& other);
  ~ConsoleComponent() override = default;

  // Name matching, bindings and focus around handleComponentEvent.
  bool handleEvent(Event& event) override;

  virtual void drawSelf() = 0;
  // The outline of the component's box; a width of 0 means 2 pixels.
  virtual void drawBorder(Color color, int lineWidthPixels);
  virtual void drawBackground(Color color);
  virtual void setDrawBorder(bool drawBorder) { mDrawBorder = drawBorder; }
  virtual bool getDrawBorder() const { return mDrawBorder; }
  virtual void draw();
  // Draws through the functor in the component's frame, unless hidden or
  // (nearly) transparent.
  virtual void applyDrawFunctor(DrawFunctor& functor);

  virtual ConsoleComponent* componentWithName(const std::string& name);
  virtual ConsoleComponent* componentWithNameConst(const std::string& name);
  virtual ConsoleComponent* focusedComponent();
  virtual ConsoleComponent* focusedComponentConst();
  virtual void setName(const std::string& name) { mName = name; }
  virtual std::string getName() const { return mName; }
  // The subclass's own handling; true when it took the event.
  virtual bool handleComponentEvent(const Event& event) = 0;
  virtual void setPosition(const math::Position& position) { mPosition = position; }
  virtual void setSize(float width, float height);
  virtual bool isEnabled() const { return mEnabled; }
  virtual void setEnabled(bool enabled) { mEnabled = enabled; }
  virtual bool acceptsFocus() const { return false; }
  virtual bool hasFocus() const { return mHasFocus; }
  virtual void takeFocus();
  virtual void loseFocus();
  virtual void sendGotFocus();
  virtual void sendLostFocus();
  virtual void setAlpha(float alpha) { mAlpha = alpha; }
  virtual float getAlpha() const { return mAlpha; }
  virtual void setEventTarget(const std::string& target) { mEventTarget = target; }
  virtual std::string getEventTarget() const { return mEventTarget; }
  virtual bool isComposite() const { return false; }
  virtual void setQuickHelp(const std::string& help) { mQuickHelp = help; }
  virtual bool matchesName(const std::string& name) const;
  // The name when the point (parent's frame, GUI units) lies in the box,
  // edges included; else empty.
  virtual std::string componentAt(float x, float y);
  // Whether a GotFocus from the sender leaves this component's focus in
  // place: by default only its own.
  virtual bool keepsFocusOnGotFocus(const std::string& sender) { return namesEqual(sender, getName()); }

  math::Position& getPosition() { return mPosition; }
  const math::Position& getPosition() const { return mPosition; }
  float getWidth() const { return mWidth; }
  float getHeight() const { return mHeight; }
  const std::string& getQuickHelp() const { return mQuickHelp; }
  void setHidden(bool hidden) { mHidden = hidden; }
  bool isHidden() const { return mHidden; }
  ComponentBindings& getBindings() { return mBindings; }
  // Queues the event (or delivers it at once), then runs the watch
  // bindings of its type.
  void sendEvent(const Event& event, bool deliverNow);
  // Empty for a hidden component, else componentAt.
  std::string componentNameAt(float x, float y);
  // A window pixel to GUI units in this component's parent frame.
  void screenToLocal(float& x, float& y) const;
  void toLocal(float& x, float& y) const;

  // Names compared without regard to case.
  static bool namesEqual(const std::string& a, const std::string& b);
  static bool nameLess(const std::string& a, const std::string& b);

private:
  void copyFrom(const ConsoleComponent& other);

  math::Position mSparePosition;
  math::Position mPosition;
  std::string mName;
  std::string mEventTarget;
  float mWidth = kDefaultSize;
  float mHeight = kDefaultSize;
  bool mEnabled = true;
  bool mHasFocus = false;
  ComponentBindings mBindings;
  float mAlpha = 0.0f;
  std::string mQuickHelp;
  bool mDrawBorder = true;
  bool mHidden = false;
};

// Component order and equality by name, without regard to case.
bool operator<(const ConsoleComponent& a, const ConsoleComponent& b);
bool operator==(const ConsoleComponent& a, const ConsoleComponent& b);

#endif
