#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/xml.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Generated files, by their path below the output folder.
using ArtFiles = std::map<std::string, std::string>;

/// One element of a recipe file. A wrong or missing value throws `XmlError` with the file and the line.
class Recipe {
public:
    Recipe(const XmlElement& element, std::string file);

    const XmlElement& Element() const { return *m_Element; }
    const std::string& Kind() const { return m_Element->Name; }
    const std::vector<Recipe>& Children() const { return m_Children; }
    bool Has(const std::string& name) const { return m_Element->FindAttribute(name); }

    std::string Text(const std::string& name) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
    std::vector<std::string> Words(const std::string& name) const;
    /// Words that are safe as file names; at least one.
    std::vector<std::string> Names(const std::string& name) const;
    /// One of the space-separated `choices`; the first when absent.
    std::string Choice(const std::string& name, const std::string& choices) const;
    /// Any of them.
    std::set<std::string> Choices(const std::string& name, const std::string& choices) const;
    float Number(const std::string& name, float fallback, float least = -1e4f, float most = 1e4f) const;
    Vec3 Vector(const std::string& name) const;
    Color Colour(const std::string& name) const;
    Color Colour(const std::string& name, Color fallback) const { return Has(name) ? Colour(name) : fallback; }

    /// For an element that is copied out as it stands.
    void AcceptAll() const;
    /// Refuses the attributes, here and below, that nothing has read.
    void RefuseUnread() const;
    [[noreturn]] void Fail(const std::string& message, const std::string& attribute = {}) const;

private:
    const XmlElement* m_Element;
    std::string m_File;
    std::vector<Recipe> m_Children;
    mutable std::set<std::string> m_Read;
};

/// The same numbers for the same seed, everywhere.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_State(seed * 2654435761u + 12345) {}

    float operator()(float least = 0, float most = 1) {
        m_State = m_State * 1664525u + 1013904223u;
        return least + (most - least) * float(m_State >> 8) / float(1 << 24);
    }

private:
    uint32_t m_State;
};

inline constexpr float HalfTurn = 3.14159265f;

template <class T>
void AppendBytes(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}
