#include "view/DrawingSurface.h"

#include <stdexcept>
#include <string>

namespace vost {

Rgb PaletteColor(int number) {
    switch (number) {
        case 1:
            return {0, 0, 128};
        case 3:
            return {0, 128, 128};
        case 4:
            return {128, 0, 0};
        case 10:
            return {0, 255, 0};
        case 11:
            return {0, 255, 255};
        case 12:
            return {255, 0, 0};
        case 13:
            return {255, 0, 255};
        case 15:
            return {255, 255, 255};
        default:
            throw std::out_of_range("palette colour " + std::to_string(number) + " is not used");
    }
}

}  // namespace vost
