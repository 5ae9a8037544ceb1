#ifndef QV_ASSETS_CHUFFERROR_H
#define QV_ASSETS_CHUFFERROR_H

// Misuse of a CHUFF header format: a role given twice, a field added to a
// frozen format, a spec written without type or length field.
class ChuffHeaderError {};

// A value too large for the field that was to hold it.
class ChuffOError {};

#endif
