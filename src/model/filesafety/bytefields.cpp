/*
 * Writes ByteWriter's six-byte real; when encodeReal48 gives no bytes it throws and appends
 * nothing.
 */
#include "model/filesafety/bytefields.h"

#include <stdexcept>

namespace pvz {

void ByteWriter::real48(double v) {
    auto b = encodeReal48(v);
    if (!b) throw std::range_error("a value does not fit the six-byte real format");
    bytes(b->data(), 6);
}

} // namespace pvz
