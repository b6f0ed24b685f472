#pragma once
// The readable layer of the configuration document, for programs other than
// this one: the sections "generali" (group G01), "rami" with one "ramo" per
// branch group GRAMO1..GRAMO4 and the elements of GE00 assigned to it, and
// "potenze" (group MP01). Each written attribute comes with its captions in
// five languages, default, current value, range, status and its values with
// descriptions, colours and pictures. Opening reads none of it.

#include <array>
#include <cstdint>

#include "config/BuildXmlElement.h"
#include "config/ConfigEngine.h"
#include "ui/model/ConfSaveString.h"

namespace zo {

// The sections of the live configuration, in document order; nothing for a
// descriptor without these groups. Pictures of list values are copied from
// the catalogue's working folder into the listener folder's "Attach/Images/"
// and "Attach/Drawings/" (settings), which must exist.
TXmlMarkup BuildConfigDocumentSections(TConfigEngine& engine, const TModuleCheckLists& modules);

// Red, green, blue and alpha of a palette index: all 0 for an index outside
// the palette, alpha always 255.
std::array<std::uint8_t, 4> ColourOfIndex(std::int32_t index);

}  // namespace zo
