#pragma once

// Private to the model loader.

#include <tiny_gltf.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace detail {

/// The element that a number in the file refers to; throws when there is none.
template <class List>
auto& GltfElement(List& list, int index, const char* what) {
    if (index < 0 || size_t(index) >= list.size())
        throw std::runtime_error(std::string("there is no ") + what + " " + std::to_string(index));
    return list[size_t(index)];
}

/// Reads a file's typed arrays, whatever their layout. Everything is checked against the buffers, and a fault throws.
class GltfAccessors {
public:
    explicit GltfAccessors(const tinygltf::Model& file) : m_File(file) {}

    size_t Width(int accessor) const;

    /// The numbers of all elements, each `width` wide. Normalised integers become fractions.
    std::vector<float> Floats(int accessor, size_t width);
    std::vector<uint32_t> Integers(int accessor, size_t width);
    std::span<const unsigned char> View(int bufferView) const;

    /// Counts numbers against the size limit of one model: a few bytes of JSON can ask for any amount of zeros.
    void Spend(size_t numbers);

private:
    template <class Number>
    std::vector<Number> Read(int accessor, size_t width);

    const tinygltf::Model& m_File;
    size_t m_Budget = size_t(1) << 27;
};

}  // namespace detail
