#ifndef QV_GUI_TUTORIALOVERLAY_H
#define QV_GUI_TUTORIALOVERLAY_H

// The console shell's tutorial boxes, drawn by the component tree over the
// GUI while a mouse root is active. The shell sits above the GUI, so it
// implements this and installs it with ComponentTree::setTutorialOverlay.
class TutorialOverlay {
public:
  virtual ~TutorialOverlay();
  // Opens and closes its own GUI drawing bracket.
  virtual void draw() = 0;
  virtual void setAlpha(float alpha) = 0;
};

#endif
