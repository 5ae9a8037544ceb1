/*
 * Looks an object up by ID and copies out its point; a failed lookup becomes a warning and false,
 * with position left unwritten.
 */
#include "sound/WorldSoundFunctor.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "world/Visible.h"

bool WorldSoundFunctor::getObjectPosition(int objectID, math::Point& position) {
  try {
    position = GetVisible(objectID)->getPosition().point();
    return true;
  } catch (const ObjectIDException&) {
    ErrorLog::printWarning("WorldSoundFunctor::getObjectPosition(): Couldn't get visible from object id (%d)\n",
                           objectID);
    return false;
  }
}
