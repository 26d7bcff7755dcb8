#pragma once
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

// Helper is a namespace rather than a class so that its operations, which belong to several
// subsystems, can live in one header each.
namespace Tromlet::Helper {

// Two uppercase hexadecimal digits per byte, in order, without separators.
std::string ToHexString(const engine::Bytes& bytes);

// floor(length / 2) bytes, each from two digits of either case; a last unpaired character is
// ignored. Throws std::invalid_argument, naming the position, for a character that is not a digit.
engine::Bytes FromHexString(std::string_view hexString);

}  // namespace Tromlet::Helper
