#ifndef QV_SCREENS_CONSOLESCREENMANAGERS_H
#define QV_SCREENS_CONSOLESCREENMANAGERS_H

#include <functional>

namespace event {
class EventHandler;
}

// The screen managers of the console, in one table. Once the console's
// layouts have run, openConsole gets (making on first use) the manager of each row
// and registers it with the dispatcher at the row's priority, in row order,
// so the managers are offered events after the component tree and the
// console, in this order: login, options, scenario, vehicle, component,
// wiring, go, help, tutorial, point and weight. A row without a getter, or
// whose getter answers null, registers nothing.
//
// Every row is filled here; the rows of the scenario screen, the go button
// and the point and weight labels get their manager only where the layout
// has made the components it binds. Tests install recording rows and
// restore the defaults afterwards.
class ConsoleScreenManagers {
public:
  enum Row { Login, Options, Scenario, Vehicle, Component, Wiring, Go, Help, Tutorial, PointWeight, kRowCount };

  struct Entry {
    // The manager, made on first use; null (or an empty getter): none.
    std::function<event::EventHandler*()> get;
    // Deletes the manager after it has left the dispatcher; may be empty.
    std::function<void()> destroy;
  };

  // The row of a manager class with the static getInstance and
  // destroyInstance every screen manager has.
  template <typename Manager>
  static Entry entryOf() {
    return Entry{[] { return static_cast<event::EventHandler*>(Manager::getInstance()); },
                 [] { Manager::destroyInstance(); }};
  }

  static const char* rowName(Row row);
  static int priority(Row row);

  // Replaces a row; answers the entry it replaced.
  static Entry install(Row row, Entry entry);
  static const Entry& entry(Row row);
  // Every row back to this folder's own.
  static void restoreDefaults();

  // Gets and registers each row's manager, in row order.
  static void registerAll();
  // The console with its screens, as start-up opens it: the console made
  // (its layouts run), then every row registered.
  static void openConsole();
  // The screens' managers destroyed (destroyAll), then the console.
  static void closeConsole();
  // Takes every manager registerAll registered out of the dispatcher, then
  // destroys the rows: scenario, vehicle, options and login first, then the
  // others in row order.
  static void destroyAll();
};

#endif
