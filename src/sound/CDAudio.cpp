#include "sound/CDAudio.h"

CDAudio* CDAudio::getInstance() {
  static CDAudio instance;
  return &instance;
}
