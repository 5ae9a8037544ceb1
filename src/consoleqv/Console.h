#ifndef QV_CONSOLEQV_CONSOLE_H
#define QV_CONSOLEQV_CONSOLE_H

// Least form of the console: the singleton the shell creates at start-up,
// draws each console frame and destroys at shut-down. It makes the GUI's
// component tree with a stand-in command console, and a console frame
// draws that tree. It runs the game-flow layout programs of "layouts"
// (every compiled class there but the layouts' base class), which add
// their roots to the tree. Building the console GUI from its own layout
// program comes with the console shell.
class Console {
public:
  static Console* getInstance();
  static void destroyInstance();
  static bool exists();

  void draw();
  long getFrames() const { return mFrames; }

  // Runs every layout program of "layouts" in byte order, each in a
  // borrowed machine; a program that does not load is reported and the
  // next one runs. The result of the last one run, false when none ran.
  static bool loadFromBSLICE();

private:
  Console();

  long mFrames = 0;
};

#endif
