// unity: off
#include "engine/world/gltf_accessors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace detail {
namespace {

// Copies the numbers of a glTF accessor out of its raw bytes into a packed vector of floats or
// 32-bit unsigned integers. Floats and Integers both go to Read, which checks the accessor's type,
// spends from the budget, finds the bytes through View and has Unpack convert them one by one with
// Decode. Sparse replacements are then written over that result. The budget is shared by all reads
// of one GltfAccessors object and is not refilled; it is charged before the result is allocated,
// so a huge count throws instead of taking memory.
template <class Stored, class Number>
Number Decode(const unsigned char* bytes, bool normalized) {
    Stored value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::is_floating_point_v<Stored>) {
        if (std::is_integral_v<Number>) throw std::runtime_error("an index is stored as a fraction");
        if (!std::isfinite(value)) throw std::runtime_error("a number is not finite");
    } else if constexpr (std::is_floating_point_v<Number>) {
        // Signed types reach one step further below zero than above it: a byte of -128 gives -128
        // / 127 = -1.008, which is raised to -1.
        if (normalized) return std::max(float(value) / float(std::numeric_limits<Stored>::max()), -1.0f);
    }
    return Number(value);
}

/// Copies `count` elements of `width` numbers that lie `stride` bytes apart (0: packed).
template <class Number>
std::vector<Number> Unpack(std::span<const unsigned char> view, size_t offset, size_t stride, size_t count,
                           size_t width, int componentType, bool normalized) {
    Number (*decode)(const unsigned char*, bool) = nullptr;
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: decode = Decode<int8_t, Number>; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: decode = Decode<uint8_t, Number>; break;
        case TINYGLTF_COMPONENT_TYPE_SHORT: decode = Decode<int16_t, Number>; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: decode = Decode<uint16_t, Number>; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: decode = Decode<uint32_t, Number>; break;
        case TINYGLTF_COMPONENT_TYPE_FLOAT: decode = Decode<float, Number>; break;
        default: throw std::runtime_error("an accessor has an unknown component type");
    }
    // Must come before the range check, where count - 1 would wrap around for zero.
    if (count == 0) return {};

    const auto size = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(componentType)));
    if (stride == 0) stride = size * width;
    // The offset is compared first because the subtraction would wrap if it were larger than the
    // view. The last element needs only its own bytes, not a full stride: 3 elements of 3 floats
    // at stride 16 take 2 * 16 + 12 = 44 bytes.
    if (offset > view.size() || (count - 1) * stride + size * width > view.size() - offset)
        throw std::runtime_error("an accessor reaches beyond its buffer view");

    std::vector<Number> numbers(count * width);
    Number* next = numbers.data();
    for (size_t element = 0; element < count; ++element) {
        const unsigned char* bytes = view.data() + offset + element * stride;
        for (size_t i = 0; i < width; ++i) *next++ = decode(bytes + i * size, normalized);
    }
    return numbers;
}

}  // namespace

size_t GltfAccessors::Width(int accessor) const {
    const int type = GltfElement(m_File.accessors, accessor, "accessor").type;
    // An unknown type gives a negative count, which becomes 0 and so fails the width comparison in
    // Read.
    return size_t(std::max(tinygltf::GetNumComponentsInType(uint32_t(type)), 0));
}

std::vector<float> GltfAccessors::Floats(int accessor, size_t width) { return Read<float>(accessor, width); }

std::vector<uint32_t> GltfAccessors::Integers(int accessor, size_t width) { return Read<uint32_t>(accessor, width); }

std::span<const unsigned char> GltfAccessors::View(int bufferView) const {
    const auto& view = GltfElement(m_File.bufferViews, bufferView, "buffer view");
    const auto& bytes = GltfElement(m_File.buffers, view.buffer, "buffer").data;
    if (view.byteOffset > bytes.size() || view.byteLength > bytes.size() - view.byteOffset)
        throw std::runtime_error("a buffer view reaches beyond its buffer");
    // The span points into the file's own buffer, so it is valid only while the model is alive and
    // unchanged.
    return std::span(bytes).subspan(view.byteOffset, view.byteLength);
}

void GltfAccessors::Spend(size_t numbers) {
    if (numbers > m_Budget) throw std::runtime_error("the model is too large");
    m_Budget -= numbers;
}

template <class Number>
std::vector<Number> GltfAccessors::Read(int index, size_t width) {
    const auto& accessor = GltfElement(m_File.accessors, index, "accessor");
    if (Width(index) != width) throw std::runtime_error("accessor " + std::to_string(index) + " has the wrong type");
    // Capping the count at one above the budget keeps the product from overflowing, yet still
    // makes Spend throw for any larger count.
    Spend(std::min(accessor.count, m_Budget + 1) * width);

    std::vector<Number> numbers;
    if (accessor.bufferView < 0) {
        // Without a buffer view the elements are all zero, and sparse values may then fill some
        // in.
        numbers.resize(accessor.count * width);
    } else {
        const auto view = View(accessor.bufferView);
        numbers = Unpack<Number>(view, accessor.byteOffset, m_File.bufferViews[size_t(accessor.bufferView)].byteStride,
                                 accessor.count, width, accessor.componentType, accessor.normalized);
    }
    if (!accessor.sparse.isSparse) return numbers;

    const auto& sparse = accessor.sparse;
    const auto count = size_t(sparse.count);
    if (count > accessor.count) throw std::runtime_error("a sparse accessor has too many values");
    const auto places = Unpack<uint32_t>(View(sparse.indices.bufferView), size_t(sparse.indices.byteOffset), 0, count,
                                         1, sparse.indices.componentType, false);
    const auto values = Unpack<Number>(View(sparse.values.bufferView), size_t(sparse.values.byteOffset), 0, count,
                                       width, accessor.componentType, accessor.normalized);
    // Replacements are applied in order, so the later of two with the same index wins.
    for (size_t i = 0; i < count; ++i) {
        if (places[i] >= accessor.count) throw std::runtime_error("a sparse index is out of range");
        std::copy_n(&values[i * width], width, &numbers[places[i] * width]);
    }
    return numbers;
}

}  // namespace detail
