#ifndef QV_WIRING_WIRINGKEYS_H
#define QV_WIRING_WIRINGKEYS_H

#include <array>
#include <cstddef>

// Every term name of a wiring document and of the entries nested in it, and
// the order in which each entry's writer appends them. The writers and
// readers of the wiring classes name their terms only through this table.
//
// Readers look names up without regard to letter case and take the first
// term of the kind they expect; a term of another kind reads as missing.
struct WiringKeys {
  // How a term is stored.
  enum class Kind {
    String,   // free text
    Char,     // a string of one character (empty for the character 0)
    Float,    // a string holding the number as a stream writes a double
    Integer,  // an integer term
    Bool,     // an integer term, 1 or 0
    Vector,   // a sub-list of the float terms x, y and z
    Point2,   // a sub-list of the float terms x and y
    List,     // a nested entry
  };
  struct Key {
    const char* name;
    Kind kind;
  };

  // --- the root entry ---
  static constexpr const char* kDebugging = "debugging";
  static constexpr const char* kUser = "user";
  static constexpr const char* kName = "name";
  static constexpr const char* kExtends = "extends";
  static constexpr const char* kDescription = "description";
  static constexpr const char* kGroup = "group";
  static constexpr const char* kDontCareList = "dontcarelist";
  static constexpr const char* kComponents = "components";
  static constexpr const char* kWires = "wires";
  static constexpr const char* kGridList = "gridlist";
  // "dontcarelist": the user sections, carried unchanged.
  static constexpr const char* kUserConst = "userconst";
  static constexpr const char* kVehicleData = "vehicledata";
  static constexpr const char* kUserInit = "userinit";
  static constexpr const char* kUserVars = "uservars";

  // --- a component entry (name as above) ---
  static constexpr const char* kClass = "class";
  static constexpr const char* kType = "type";
  static constexpr const char* kPosition = "position";
  static constexpr const char* kPlaced = "placed";
  static constexpr const char* kPanelX = "panelX";
  static constexpr const char* kPanelY = "panelY";
  static constexpr const char* kId = "id";
  static constexpr const char* kPriority = "priority";
  static constexpr const char* kProperties = "properties";
  static constexpr const char* kEvents = "events";
  // ... and what a physical component adds.
  static constexpr const char* kFacing = "facing";
  static constexpr const char* kHeight = "height";
  static constexpr const char* kModel = "model";
  static constexpr const char* kApSet = "apSet";
  static constexpr const char* kWeight = "weight";
  // The type letters of "type".
  static constexpr char kPhysicalType = 'P';
  static constexpr char kLogicalType = 'L';

  // --- a property entry (name and type as above) ---
  static constexpr const char* kController = "controller";
  static constexpr const char* kInitialValue = "initialValue";
  static constexpr const char* kNoInit = "noInit";
  static constexpr const char* kRange = "range";

  // --- a wire entry (name and id as above) ---
  static constexpr const char* kWireType = "wireType";
  static constexpr const char* kSourceObj = "sourceObj";
  static constexpr const char* kDestObj = "destObj";
  static constexpr const char* kSourceEvent = "sourceEvent";
  static constexpr const char* kDestProp = "destProp";
  static constexpr const char* kSourceProp = "sourceProp";
  static constexpr const char* kValue = "value";
  static constexpr const char* kSourceID = "sourceID";
  static constexpr const char* kDestID = "destID";
  static constexpr const char* kSourceX = "sourceX";
  static constexpr const char* kSourceY = "sourceY";
  static constexpr const char* kDestX = "destX";
  static constexpr const char* kDestY = "destY";
  static constexpr const char* kCTime = "ctime";
  static constexpr const char* kDontCare = "dontcare";
  static constexpr const char* kWireColor = "wirecolor";

  // --- the grid list, a grid and an attach-point set ---
  static constexpr const char* kApGrid = "apgrid";
  static constexpr const char* kGridWidth = "gridwidth";
  static constexpr const char* kGridHeight = "gridheight";
  static constexpr const char* kArrayWidth = "arraywidth";
  static constexpr const char* kArrayHeight = "arrayheight";
  static constexpr const char* kCenter = "center";
  static constexpr const char* kMaster = "master";
  static constexpr const char* kGrid = "grid";
  static constexpr const char* kCell = "id";
  static constexpr const char* kCompList = "complist";
  static constexpr const char* kComp = "comp";
  static constexpr const char* kCompID = "CompID";
  static constexpr const char* kApList = "aplist";
  static constexpr const char* kAp = "ap";
  static constexpr const char* kXWidth = "xWidth";
  static constexpr const char* kYWidth = "yWidth";
  static constexpr const char* kXUnits = "xUnits";
  static constexpr const char* kYUnits = "yUnits";
  // The terms of a vector or a point.
  static constexpr const char* kX = "x";
  static constexpr const char* kY = "y";
  static constexpr const char* kZ = "z";

  // --- the record of a wiring component (not part of the document) ---
  static constexpr const char* kCompName = "compname";
  static constexpr const char* kPropName = "propname";
  static constexpr const char* kInitialValueText = "initialvalue";

  // The entries' terms in the order written. "debugging" is written only
  // when set, "wirecolor" only when not 0.
  static constexpr std::array<Key, 10> kRootEntry = {{
      {kDebugging, Kind::Integer},
      {kUser, Kind::String},
      {kName, Kind::String},
      {kExtends, Kind::String},
      {kDescription, Kind::String},
      {kGroup, Kind::String},
      {kDontCareList, Kind::List},
      {kComponents, Kind::List},
      {kWires, Kind::List},
      {kGridList, Kind::List},
  }};
  static constexpr std::array<Key, 4> kDontCareEntry = {{
      {kUserConst, Kind::String},
      {kVehicleData, Kind::String},
      {kUserInit, Kind::String},
      {kUserVars, Kind::String},
  }};
  static constexpr std::array<Key, 11> kComponentEntry = {{
      {kName, Kind::String},
      {kClass, Kind::String},
      {kType, Kind::Char},
      {kPosition, Kind::Point2},
      {kPlaced, Kind::Bool},
      {kPanelX, Kind::Float},
      {kPanelY, Kind::Float},
      {kId, Kind::Integer},
      {kPriority, Kind::Integer},
      {kProperties, Kind::List},
      {kEvents, Kind::List},
  }};
  // Appended to the component entry by a physical component.
  static constexpr std::array<Key, 5> kPhysicalEntry = {{
      {kFacing, Kind::Char},
      {kHeight, Kind::Float},
      {kModel, Kind::String},
      {kApSet, Kind::List},
      {kWeight, Kind::Integer},
  }};
  static constexpr std::array<Key, 6> kPropertyEntry = {{
      {kName, Kind::String},
      {kType, Kind::Char},
      {kController, Kind::Char},
      {kInitialValue, Kind::String},
      {kNoInit, Kind::Bool},
      {kRange, Kind::List},
  }};
  static constexpr std::array<Key, 18> kWireEntry = {{
      {kName, Kind::String},
      {kWireType, Kind::Char},
      {kSourceObj, Kind::String},
      {kDestObj, Kind::String},
      {kSourceEvent, Kind::String},
      {kDestProp, Kind::String},
      {kSourceProp, Kind::String},
      {kValue, Kind::String},
      {kSourceID, Kind::Integer},
      {kDestID, Kind::Integer},
      {kSourceX, Kind::Float},
      {kSourceY, Kind::Float},
      {kDestX, Kind::Float},
      {kDestY, Kind::Float},
      {kId, Kind::Integer},
      {kCTime, Kind::Integer},
      {kDontCare, Kind::String},
      {kWireColor, Kind::Integer},
  }};
  static constexpr std::array<Key, 9> kGridEntry = {{
      {kGridWidth, Kind::Float},
      {kGridHeight, Kind::Float},
      {kArrayWidth, Kind::Integer},
      {kArrayHeight, Kind::Integer},
      {kCenter, Kind::Vector},
      {kMaster, Kind::Integer},
      {kGrid, Kind::List},
      {kCompList, Kind::List},
      {kApList, Kind::List},
  }};
  static constexpr std::array<Key, 5> kAttachPointSetEntry = {{
      {kXWidth, Kind::Float},
      {kYWidth, Kind::Float},
      {kXUnits, Kind::Integer},
      {kYUnits, Kind::Integer},
      {kCenter, Kind::Vector},
  }};
  static constexpr std::array<Key, 4> kWiringComponentEntry = {{
      {kCompName, Kind::String},
      {kClass, Kind::String},
      {kPosition, Kind::Point2},
      {kProperties, Kind::List},
  }};
};

#endif
