#ifndef QV_CONSOLEQV_CONSOLE_H
#define QV_CONSOLEQV_CONSOLE_H

// Least form of the console: the singleton the shell creates at start-up,
// draws each console frame and destroys at shut-down. It makes the GUI's
// component tree with a stand-in command console, and a console frame
// draws that tree. Building the console GUI from its layout program comes
// with the console shell.
class Console {
public:
  static Console* getInstance();
  static void destroyInstance();
  static bool exists();

  void draw();
  long getFrames() const { return mFrames; }

private:
  Console();

  long mFrames = 0;
};

#endif
