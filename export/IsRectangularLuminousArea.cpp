/*
 * Tells rectangular from circular luminous areas, counting anything below 1e-5 as zero; two zeros
 * give a rectangle.
 */
#include "export/IsRectangularLuminousArea.h"

namespace zo {

bool IsRectangularLuminousArea(double width, double length) { return !(width < 1e-5 && !(length < 1e-5)); }

}  // namespace zo
