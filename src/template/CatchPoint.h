#ifndef QV_TEMPLATE_CATCHPOINT_H
#define QV_TEMPLATE_CATCHPOINT_H

namespace kint {

constexpr int kCompileErrorCode = 1;
constexpr int kExecuteErrorCode = 2;

// The exception by which a compile or execute error leaves for the catch
// point that raiseError chose. Only the try block of that catch point
// handles it.
struct ErrorUnwind {
  int mCode;
};

// A place that intercepts compile and execute errors. Constructing one arms
// it on top of the process-wide catch-point stack; it leaves the stack when
// an error is delivered to it and its handler passes the error on, or at the
// end of its scope, whichever comes first (also when a fatal KintError
// passes through). The protected code goes in a try block in the same scope:
//
//   CatchPoint catchPoint;
//   try {
//     ...protected code...
//   } catch (const ErrorUnwind&) {
//     if (catchPoint.errorCode() == 0) throw;  // not meant for this one
//     ...add context...
//     raiseError(0);                            // pass it on
//   }
class CatchPoint {
public:
  CatchPoint();
  ~CatchPoint();
  CatchPoint(const CatchPoint&) = delete;
  CatchPoint& operator=(const CatchPoint&) = delete;

  // 0 while armed; the code of the error it received once it has one.
  int errorCode() const { return mErrorCode; }

private:
  friend int raiseError(int code);
  void unlink();

  CatchPoint* mPrevious;
  int mErrorCode = 0;
  bool mOnStack = true;
};

// The error code of the top catch point, 0 when there is none.
int currentCatchCode();
bool hasCatchPoints();

// Delivers an error: to the top armed catch point, after dropping the catch
// points whose handlers are already running. Code 0 passes on the code of
// the top catch point, and returns 0 when that is 0 or there is none. With
// no armed catch point left the error becomes fatal.
int raiseError(int code);

}  // namespace kint

#endif
