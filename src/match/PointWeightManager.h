#ifndef QV_MATCH_POINTWEIGHTMANAGER_H
#define QV_MATCH_POINTWEIGHTMANAGER_H

#include "event/EventHandler.h"
#include "util/Singleton.h"

#include <cstdint>

class Label;
struct Event;

// The point and weight totals of the vehicle in the current slot, kept in
// step with the component events, the scenario's limits, and the labels of
// the slot, team and vehicle totals. "nolimits" switches the limits off for
// the rest of the run.
class PointWeightManager : public event::EventHandler, public Singleton<PointWeightManager> {
public:
  static constexpr int kCaptionColor = 12;
  static constexpr int kNumberColor = 4;
  static constexpr int kOverLimitColor = 14;

  PointWeightManager();
  ~PointWeightManager() override;
  // The manager when one exists; never makes one.
  static PointWeightManager* findInstance();

  void findLabels();
  bool handleEvent(Event& event) override;
  void setLimits(int32_t pointLimit, int32_t weightLimit);
  // 0 while the limits are off.
  int32_t getPointLimit() const;
  int32_t getWeightLimit() const;
  void setNoLimits() { mNoLimits = true; }
  bool limitsSatisfied() const { return mNoLimits || mWithinLimits; }
  void updateSlotLabels();
  void updateVehicleLabels();

private:
  void changeTotals(int32_t sign, int32_t points, int32_t weight);

  Label* mCssLabel = nullptr;
  Label* mWsLabel = nullptr;
  int32_t mPointLimit = 0;
  int32_t mWeightLimit = 0;
  bool mNoLimits = false;
  bool mWithinLimits = false;
};

// The label writers of the totals (captions in palette colour 12, numbers
// and "/" in 4).
void setPointWeightLabel(Label& label, int32_t points, int32_t weight);
void setSlotPointWeightLabel(Label& label, int32_t points, int32_t weight);
void setSlotTeamPointLabel(Label& label, int32_t total, int32_t limit);
void setSlotTeamWeightLabel(Label& label, int32_t total, int32_t limit);
void setPointWeightAndLimitsLabel(Label& label, int32_t points, int32_t pointsAvailable, int32_t weight,
                                  int32_t weightAvailable);

#endif
