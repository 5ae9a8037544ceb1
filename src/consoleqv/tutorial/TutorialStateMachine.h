#ifndef QV_CONSOLEQV_TUTORIAL_TUTORIALSTATEMACHINE_H
#define QV_CONSOLEQV_TUTORIAL_TUTORIALSTATEMACHINE_H

#include "consoleqv/tutorial/TutorialOverlay.h"
#include "consoleqv/tutorial/TutorialState.h"
#include "consoleqv/tutorial/TutorialTransition.h"
#include "event/EventHandler.h"
#include "gui/TutorialOverlay.h"
#include "util/Color.h"

#include <cstdint>
#include <map>
#include <string>

struct Event;

// The tutorial over the console: states, transitions and help balloons read
// from the tutorial file. It follows events from state to state whether or
// not it is on; while on it draws the current state's balloons (the
// component tree calls draw after its hover help) and starts each state's
// sound as the state is entered. It never takes an event away from the
// handlers after it.
//
// The state names "TutorialOn" and "TutorialOff" (any case) are reserved:
// entering them switches the tutorial instead of changing the state.
class TutorialStateMachine : public event::EventHandler, public TutorialOverlay {
public:
  using OverlayTable = std::map<std::string, tutorial::TutorialOverlay>;
  using StateTable = std::map<std::string, tutorial::TutorialState>;
  // Keyed by source state, several per key in file order; "-" is every state.
  using TransitionTable = std::multimap<std::string, tutorial::TutorialTransition>;

  static constexpr const char* kGlobalSource = "-";
  static constexpr const char* kStartState = "Start";
  static constexpr const char* kTutorialOn = "TutorialOn";
  static constexpr const char* kTutorialOff = "TutorialOff";
  static constexpr float kMinimumAlpha = 0.01f;

  // The machine, made on first use: off, no state, empty tables.
  static TutorialStateMachine* getInstance();
  static bool exists();
  // Forgets the machine (removing it from the dispatcher); for tests.
  static void destroyInstance();

  TutorialStateMachine();
  ~TutorialStateMachine() override;
  TutorialStateMachine(const TutorialStateMachine&) = delete;
  TutorialStateMachine& operator=(const TutorialStateMachine&) = delete;

  bool handleEvent(Event& event) override;
  // Enters the state (or switches the tutorial for a reserved name); false,
  // with a log line and nothing changed, for a name that is no state.
  virtual bool setState(const std::string& name);
  void draw() override;
  virtual float getAlpha() const { return mAlpha; }
  void setAlpha(float alpha) override { mAlpha = alpha; }
  virtual Color getForeColor() const { return mForeColor; }
  virtual Color getBackColor() const { return mBackColor; }
  virtual void setColors(Color foreground, Color background);
  // Reads the tutorial file into the tables, enters "Start" and checks the
  // references; every problem is a log line.
  virtual void load(const std::string& fileName);
  // Reports states without a way out, and names that lead nowhere.
  virtual void link() const;
  virtual int getSoundID() const { return mSoundID; }
  virtual void setSoundID(int soundID) { mSoundID = soundID; }
  virtual bool isOn() const { return mOn; }
  virtual void setOn(bool on) { mOn = on; }
  virtual std::string getStateName() const;

  const OverlayTable& getOverlays() const { return mOverlays; }
  const StateTable& getStates() const { return mStates; }
  const TransitionTable& getTransitions() const { return mTransitions; }

private:
  using TransitionRange = std::pair<TransitionTable::const_iterator, TransitionTable::const_iterator>;

  void readLine(std::string line);
  void readState(const std::vector<std::string>& tokens, const std::string& line);
  void readTransition(const std::vector<std::string>& tokens, const std::string& line);
  void readOverlay(const std::vector<std::string>& tokens, const std::string& line);
  // Enters the first matching transition of the range; true when one matched.
  bool fire(const TransitionRange& range, const Event& event);

  float mAlpha = 0.0f;
  bool mOn = false;
  OverlayTable mOverlays;
  StateTable mStates;
  TransitionTable mTransitions;
  StateTable::const_iterator mCurrentState;
  bool mHasState = false;
  TransitionRange mStateTransitions;
  TransitionRange mGlobalTransitions;
  int32_t mSoundID = 0;
  Color mForeColor{0, 0, 0, Color::kOpaque};
  Color mBackColor{240, 240, 240, Color::kOpaque};
};

#endif
