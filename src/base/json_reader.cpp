// unity: off
#include "base/json.h"

#include "base/numeric.h"
#include "base/strings.h"

#include <fmt/format.h>
#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

namespace json = boost::json;

// Bounds the recursion of ToDynamic and ReadValue as well as the parsing itself, because a tree
// nested deeper than this is never built. JsonWriter stops at the same depth.
constexpr int MaxDepth = 64;

// The returned tree lives in the given storage, so that storage must outlive it. Json::Parse
// copies the tree into a Json before its own memory goes away.
json::value ParseDocument(std::string_view text, json::storage_ptr storage) {
    // Skips a UTF-8 byte order mark, which the parser would reject as a syntax error. Columns in
    // error messages are counted from behind it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    json::parse_options options;
    options.max_depth = MaxDepth;
    json::parser parser(json::storage_ptr(), options);
    // The parser starts with default storage, and reset makes it build the document in the
    // caller's storage.
    parser.reset(std::move(storage));
    json::error_code error;
    const size_t consumed = parser.write(text.data(), text.size(), error);
    if (!error) return parser.release();

    const std::string_view before = text.substr(0, consumed);
    throw JsonError(fmt::format("line {}, column {}: {}", 1 + std::ranges::count(before, '\n'),
                                before.size() - before.rfind('\n'), error.message()));
}

// Copies a parsed tree into a Json recursively. The three number kinds stay apart, so a large
// unsigned integer does not pass through a double.
Json ToDynamic(const json::value& value) {
    switch (value.kind()) {
        case json::kind::null: return {};
        case json::kind::bool_: return value.get_bool();
        case json::kind::int64: return value.get_int64();
        case json::kind::uint64: return value.get_uint64();
        case json::kind::double_: return value.get_double();
        case json::kind::string: return std::string(value.get_string());
        case json::kind::array: {
            Json::Array items;
            for (const json::value& item : value.get_array()) items.push_back(ToDynamic(item));
            return items;
        }
        case json::kind::object: break;
    }
    Json::Object members;
    // Walks the members in the order of the document, which the vector in Json::Object keeps.
    for (const auto& member : value.get_object()) members.emplace_back(member.key(), ToDynamic(member.value()));
    return members;
}

/// Collects its path on the way out, so that reading pays nothing for it.
struct Mismatch {
    std::string Problem;
    // Grows at the front while the exception unwinds. An error in the third element of a member
    // "items" first has "[2]", then ".items[2]", and ReadJson puts "$" before it.
    std::string Path;
};

// Quotes a number in full but names only the kind of anything else, as in "expected array, found
// string". The path is left empty for the callers that catch and rethrow.
[[noreturn]] void ThrowMismatch(const TypeInfo& type, const json::value& source) {
    const std::string found = source.is_number() ? json::serialize(source) : std::string(to_string(source.kind()));
    const std::string_view wanted = type.Kind == TypeKind::List  ? "array"
                                    : type.Kind == TypeKind::Map ? "object"
                                                                 : type.Name;
    throw Mismatch{fmt::format("expected {}, found {}", wanted, found)};
}

// Declared ahead because lists, maps and records read their parts through it, and it reads them in
// turn.
void ReadValue(const TypeInfo& type, void* value, const json::value& source);

bool ReadInteger(const TypeInfo& type, void* value, const json::value& source) {
    // The upper half of the uint64_t range does not fit the int64_t used below, so an unsigned
    // source for an unsigned 64-bit target is copied directly.
    if (source.is_uint64() && type.Kind == TypeKind::UInt64) {
        *static_cast<uint64_t*>(value) = source.get_uint64();
        return true;
    }

    // Beyond 2^53 a number written with a fraction or an exponent has already lost digits.
    json::error_code error;
    // The conversion fails on anything inexact or out of range and on sources that are not
    // numbers: 3.0 gives 3, while 3.5 and "3" set the error.
    const int64_t number = source.to_number<int64_t>(error);
    if (error || !FitsInteger(type, number) || (source.is_double() && std::abs(source.get_double()) > 0x1p53))
        return false;
    StoreInteger(type, value, number);
    return true;
}

// Nothing is written unless the number suits the target type, so a failed read leaves the old
// value.
template <class T>
bool ReadReal(void* value, const json::value& source) {
    if (!source.is_number()) return false;
    const double number = source.to_number<double>();
    // Tests the number after narrowing, since 1e300 is finite as a double but infinite as a float.
    if (!std::isfinite(static_cast<T>(number))) return false;
    *static_cast<T*>(value) = static_cast<T>(number);
    return true;
}

// Objects and arrays are refused; null gives empty text. A double goes through fmt because the
// library's serialiser would turn 1.5 into "1.5E0".
bool ReadString(std::string& text, const json::value& source) {
    if (source.is_structured()) return false;
    if (source.is_string())
        text.assign(source.get_string());
    else
        text = source.is_null()     ? ""
               : source.is_double() ? fmt::to_string(source.get_double())
                                    : json::serialize(source);
    return true;
}

// Expects an emptied list, which TryReadValue sees to. At supplies the storage for each index in
// turn, and a null from it means that the list takes no further element.
void ReadList(const TypeInfo& type, void* list, const json::array& items) {
    const TypeInfo& elementType = type.Element();
    for (size_t i = 0; i < items.size(); ++i) {
        try {
            void* element = type.At(list, i);
            if (!element) throw Mismatch{"too many elements"};
            ReadValue(elementType, element, items[i]);
        } catch (Mismatch& mismatch) {
            // The index goes before what the deeper levels have already collected, so that the
            // path reads from the outside in.
            mismatch.Path.insert(0, fmt::format("[{}]", i));
            throw;
        }
    }
}

void ReadEntry(const TypeInfo& type, void* object, std::string_view key, const json::value& source) {
    if (type.Kind == TypeKind::Map) {
        // The key's text is first parsed into a temporary of the map's key type, because AtKey
        // looks for a typed key and not for text.
        const AnyValue parsed(type.Key());
        if (!ParseValue(parsed.Type(), parsed.Get(), key))
            throw Mismatch{fmt::format("the key is not a valid {}", parsed.Type().Name)};
        return ReadValue(type.Element(), type.AtKey(object, parsed.Get()), source);
    }

    // Null here means an unknown key, which is passed over without an error, as are handlers.
    const Member* member = type.FindIgnoringCase(key);
    if (member && !member->IsHandler())
        member->Write(object, [&](void* value) { ReadValue(*member->Type, value, source); });
}

void ReadObject(const TypeInfo& type, void* object, const json::object& entries) {
    for (const auto& entry : entries) {
        try {
            ReadEntry(type, object, entry.key(), entry.value());
        } catch (Mismatch& mismatch) {
            mismatch.Path.insert(0, "." + std::string(entry.key()));
            throw;
        }
    }
}

// Returns false when the source has the wrong kind or range, which ReadValue turns into a
// Mismatch. Errors deeper inside arrive as exceptions instead, with their own path.
bool TryReadValue(const TypeInfo& type, void* value, const json::value& source) {
    switch (type.Kind) {
        case TypeKind::Bool:
            if (source.is_bool()) *static_cast<bool*>(value) = source.get_bool();
            return source.is_bool();
        case TypeKind::Float: return ReadReal<float>(value, source);
        case TypeKind::Double: return ReadReal<double>(value, source);
        case TypeKind::String: return ReadString(*static_cast<std::string*>(value), source);
        case TypeKind::Enum:
            // An enumeration given as text is looked up by name. Anything else must pass as an
            // integer that fits it.
            return source.is_string() ? ParseValue(type, value, source.get_string()) : ReadInteger(type, value, source);
        case TypeKind::Value: return source.is_string() && ParseValue(type, value, source.get_string());
        case TypeKind::Nullable:
            // Emptying first means that null needs no further step and that an old value cannot
            // shine through members absent from the new one.
            type.Clear(value);
            if (!source.is_null()) ReadValue(type.Element(), type.Ensure(value), source);
            return true;
        case TypeKind::List:
            // The list is emptied before the source is checked, so a source of the wrong kind
            // still leaves it empty.
            type.Clear(value);
            if (source.is_array()) ReadList(type, value, source.get_array());
            return source.is_array() || source.is_null();
        case TypeKind::Map:
            type.Clear(value);
            if (source.is_object()) ReadObject(type, value, source.get_object());
            return source.is_object() || source.is_null();
        case TypeKind::Record:
            // A record is not reset first, unlike a list or map, so members absent from the
            // document keep their values.
            if (source.is_object()) ReadObject(type, value, source.get_object());
            // Null replaces the record with a newly made value of its type.
            if (source.is_null() && type.Assign) type.Assign(value, AnyValue(type).Get());
            return source.is_object() || source.is_null();
        case TypeKind::Custom:
            // A custom type other than Json has no form in JSON and accepts nothing but null,
            // which is also what JsonWriter writes for it.
            if (&type != &TypeOf<Json>()) return source.is_null();
            *static_cast<Json*>(value) = ToDynamic(source);
            return true;
        default: return ReadInteger(type, value, source);
    }
}

void ReadValue(const TypeInfo& type, void* value, const json::value& source) {
    if (!TryReadValue(type, value, source)) ThrowMismatch(type, source);
}

/// Reads a document straight into a value as the parser goes, with no tree in between. A member that is set through
/// a call, and a `Json` member, take their part of the document as a tree. After a mismatch it only checks the rest of
/// the markup, so that a fault in the markup is reported first, as it would be after a whole parse.
class DirectReader {
public:
    // The parser requires its handler to define these four limits. The largest size_t leaves sizes
    // unbounded here; nesting is bounded by the parse options.
    static constexpr size_t max_object_size = size_t(-1);
    static constexpr size_t max_array_size = size_t(-1);
    static constexpr size_t max_key_size = size_t(-1);
    static constexpr size_t max_string_size = size_t(-1);

    DirectReader(const TypeInfo& type, void* value) : m_Root{&type, value} {}

    /// The mismatch that stopped the reading, with its path.
    const std::optional<Mismatch>& Failure() const { return m_Failure; }

    // Returning false from a callback would stop the parser, so they all return true, even after a
    // mismatch, which is kept in m_Failure instead.
    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_comment_part(std::string_view, json::error_code&) { return true; }
    bool on_comment(std::string_view, json::error_code&) { return true; }

    bool on_object_begin(json::error_code&) {
        return Guarded([&] { BeginStructure(true); });
    }
    bool on_object_end(size_t count, json::error_code&) {
        // The count matters only for a captured tree, where the value stack needs to know how many
        // entries to gather.
        return Guarded([&] { EndStructure(true, count); });
    }
    bool on_array_begin(json::error_code&) {
        return Guarded([&] { BeginStructure(false); });
    }
    bool on_array_end(size_t count, json::error_code&) {
        return Guarded([&] { EndStructure(false, count); });
    }

    // A key that the parser cannot hand over in one piece comes as parts, and on_key then brings
    // the last. Parts collect in m_Text, or in the value stack during a capture.
    bool on_key_part(std::string_view part, size_t, json::error_code&) {
        if (m_Failure) return true;
        if (IsCapturing()) return Guarded([&] { m_Capture.push_chars(part); });
        m_Text.append(part);
        return true;
    }
    bool on_key(std::string_view part, size_t, json::error_code&) {
        return Guarded([&] {
            if (IsCapturing()) return m_Capture.push_key(part);
            // A key mostly comes whole, and is then read where it stands.
            if (m_Text.empty()) return TakeKey(part);
            m_Text.append(part);
            TakeKey(m_Text);
            // m_Text is shared by keys and strings and must be empty before the next one starts;
            // on_key also takes an empty m_Text as the sign of a whole key.
            m_Text.clear();
        });
    }

    bool on_string_part(std::string_view part, size_t, json::error_code&) {
        if (m_Failure) return true;
        if (IsCapturing()) return Guarded([&] { m_Capture.push_chars(part); });
        m_Text.append(part);
        return true;
    }
    bool on_string(std::string_view part, size_t, json::error_code&) {
        return Guarded([&] {
            if (IsCapturing()) return m_Capture.push_string(part);
            // The last piece joins the earlier parts, so TakeString finds the whole text in
            // m_Text.
            m_Text.append(part);
            TakeString();
            m_Text.clear();
        });
    }

    // Numbers arrive converted in the callbacks below, so their text is not collected.
    bool on_number_part(std::string_view, json::error_code&) { return true; }
    bool on_int64(int64_t number, std::string_view, json::error_code&) {
        return Guarded([&] { IsCapturing() ? m_Capture.push_int64(number) : TakeInteger(number); });
    }
    // The parser calls this for integers above the int64_t range, hence no short cut as in
    // TakeInteger.
    bool on_uint64(uint64_t number, std::string_view, json::error_code&) {
        return Guarded([&] { IsCapturing() ? m_Capture.push_uint64(number) : TakeScalar(json::value(number)); });
    }
    bool on_double(double number, std::string_view, json::error_code&) {
        return Guarded([&] { IsCapturing() ? m_Capture.push_double(number) : TakeScalar(json::value(number)); });
    }
    bool on_bool(bool flag, json::error_code&) {
        return Guarded([&] { IsCapturing() ? m_Capture.push_bool(flag) : TakeScalar(json::value(flag)); });
    }
    bool on_null(json::error_code&) {
        return Guarded([&] { IsCapturing() ? m_Capture.push_null() : TakeScalar(json::value()); });
    }

private:
    /// Where the next value goes. A member set through a call names its object instead.
    struct Target {
        const TypeInfo* Type = nullptr;
        void* Value = nullptr;
        // When set, Value is the object that owns the member, and the value must go through Write
        // rather than to an address.
        const Member* Setter = nullptr;
        bool IsSkipped = false;
    };

    // Record, Map and List store values as they arrive. Skip and Capture each stand for a whole
    // subtree with a single frame that counts its depth.
    enum class FrameKind { Record, Map, List, Skip, Capture };

    struct Frame {
        FrameKind Kind;
        const TypeInfo* Type;
        void* Value;
        size_t Next = 0;  ///< List: the index of the next element. Skip and Capture: the depth.
        std::string Key;  ///< Record and Map: the key being read.
        /// Record: the keys that the last object of its type had, in order, with their members.
        std::vector<std::pair<std::string, const Member*>>* KnownKeys = nullptr;
        size_t KeyCount = 0;  ///< Record: the keys read so far.
        Target Pending;       ///< Record and Map: where the value of that key goes.
        Target Destination;   ///< Capture: where the tree goes once it is whole.
    };

    // Tested before each event is handled, since during a capture events belong to the value stack
    // and must not touch a target.
    bool IsCapturing() const { return !m_Frames.empty() && m_Frames.back().Kind == FrameKind::Capture; }

    // Runs one step unless reading has already failed. A Mismatch is caught here so that it does
    // not pass through the parser, and the first one stays because later steps do not run.
    template <class F>
    bool Guarded(F&& step) {
        if (m_Failure) return true;
        try {
            step();
        } catch (Mismatch& mismatch) {
            // The exception holds the path below the current frame, and the open frames give the
            // part above it.
            mismatch.Path.insert(0, FramePath());
            m_Failure = std::move(mismatch);
        }
        return true;
    }

    // Joins the open frames from the root down. A list has already advanced Next when an element
    // fails, so the failing index is Next - 1. Skip and Capture frames add nothing.
    std::string FramePath() const {
        std::string path;
        for (const Frame& frame : m_Frames) {
            if (frame.Kind == FrameKind::List)
                path += fmt::format("[{}]", frame.Next - 1);
            else if (frame.Kind == FrameKind::Record || frame.Kind == FrameKind::Map)
                path += "." + frame.Key;
        }
        return path;
    }

    /// The target of the value that starts now.
    Target NextTarget() {
        if (m_Frames.empty()) {
            // The root may be handed out once; a further value at the top level is dropped.
            if (m_IsRootTaken) return {.IsSkipped = true};
            m_IsRootTaken = true;
            return m_Root;
        }
        Frame& frame = m_Frames.back();
        switch (frame.Kind) {
            case FrameKind::List: {
                // The index advances before anything can throw, which FramePath relies on. The
                // address has to last only until the element is read, because a child is finished
                // before its list is asked for the next one.
                void* element = frame.Type->At(frame.Value, frame.Next++);
                if (!element) throw Mismatch{"too many elements"};
                return {&frame.Type->Element(), element};
            }
            case FrameKind::Record:
            // Taking the target leaves a skipped one behind, so a value cannot land in the member
            // of an earlier key.
            case FrameKind::Map: return std::exchange(frame.Pending, {.IsSkipped = true});
            default: return {.IsSkipped = true};
        }
    }

    void TakeKey(std::string_view key) {
        Frame& frame = m_Frames.back();
        if (frame.Kind == FrameKind::Skip) return;
        // Stored before anything can fail, so that the path in an error names this key.
        frame.Key = key;
        if (frame.Kind == FrameKind::Map) {
            const AnyValue parsed(frame.Type->Key());
            if (!ParseValue(parsed.Type(), parsed.Get(), frame.Key))
                throw Mismatch{fmt::format("the key is not a valid {}", parsed.Type().Name)};
            // The entry is made when its key is read, and its value fills it with the next event.
            frame.Pending = {&frame.Type->Element(), frame.Type->AtKey(frame.Value, parsed.Get())};
            return;
        }
        const Member* member = frame.Kind == FrameKind::Record ? FindMember(frame) : nullptr;
        if (!member || member->IsHandler())
            frame.Pending = {.IsSkipped = true};
        else if (member->IsField())
            frame.Pending = {member->Type, member->Address(frame.Value)};
        else
            frame.Pending = {member->Type, frame.Value, member};
    }

    /// The objects of a list mostly repeat the keys of the one before, which saves the lookup by name.
    static const Member* FindMember(Frame& frame) {
        auto& known = *frame.KnownKeys;
        const size_t index = frame.KeyCount++;
        // The member may be null: unknown keys are remembered too, so repeating them costs no
        // lookup either.
        if (index < known.size() && known[index].first == frame.Key) return known[index].second;
        const Member* member = frame.Type->FindIgnoringCase(frame.Key);
        if (index >= known.size()) known.resize(index + 1);
        known[index] = {frame.Key, member};
        return member;
    }

    // Hands over to the tree-based ReadValue, so that conversions such as a number for a string
    // follow one set of rules.
    void Deliver(const Target& target, const json::value& source) {
        if (target.Setter)
            target.Setter->Write(target.Value, [&](void* value) { ReadValue(*target.Type, value, source); });
        else
            ReadValue(*target.Type, target.Value, source);
    }

    void TakeScalar(const json::value& source) {
        // A caller that can do without the record asks for an optional one.
        if (m_Frames.empty() && !m_IsRootTaken && source.is_null() && m_Root.Type->Kind == TypeKind::Record)
            ThrowMismatch(*m_Root.Type, source);
        const Target target = NextTarget();
        if (!target.IsSkipped) Deliver(target, source);
    }

    /// Most numbers go to a member of an integer type that holds them, which needs no value made of them.
    void TakeInteger(int64_t number) {
        // At the top level TakeScalar does the work, since it also handles the root.
        if (m_Frames.empty()) return TakeScalar(json::value(number));
        const Target target = NextTarget();
        if (target.IsSkipped) return;
        // The short cut needs plain storage and a number in range. Otherwise Deliver converts it,
        // as for a double or string member, or raises the mismatch.
        if (!target.Setter && target.Type->IsInteger() && FitsInteger(*target.Type, number)) {
            StoreInteger(*target.Type, target.Value, number);
            return;
        }
        Deliver(target, json::value(number));
    }

    void TakeString() {
        const Target target = NextTarget();
        if (target.IsSkipped) return;
        if (!target.Setter && target.Type->Kind == TypeKind::String) {
            static_cast<std::string*>(target.Value)->assign(m_Text);
            return;
        }
        // The temporary value draws on m_Memory, which gives nothing back before the reader ends.
        Deliver(target, json::value(json::string_view(m_Text), &m_Memory));
    }

    void BeginStructure(bool isObject) {
        if (!m_Frames.empty() && (m_Frames.back().Kind == FrameKind::Skip)) {
            // Nested brackets only deepen the one Skip frame, so EndStructure can tell which
            // closing bracket ends the subtree.
            ++m_Frames.back().Next;
            return;
        }
        if (IsCapturing()) {
            // Only the depth is counted here; the value stack builds a nested object or array when
            // it closes.
            ++m_Frames.back().Next;
            return;
        }

        Target target = NextTarget();
        if (target.IsSkipped) {
            // The depth starts at 1 for the bracket just opened.
            m_Frames.push_back({FrameKind::Skip, nullptr, nullptr, 1});
            return;
        }
        const TypeInfo* type = target.Type;
        void* value = target.Value;
        if (!target.Setter) {
            // An optional value is made for what is there.
            while (type->Kind == TypeKind::Nullable) {
                type->Clear(value);
                value = type->Ensure(value);
                type = &type->Element();
            }
        }
        if (target.Setter || type->Kind == TypeKind::Custom) {
            // Drops what an earlier capture left, so that the stack holds just this tree when it
            // is released.
            m_Capture.reset(&m_Memory);
            m_Frames.push_back({FrameKind::Capture, nullptr, nullptr, 1});
            // For a setter the target stays as it was, since ReadValue unwraps optionals itself
            // inside Write. For a custom type the destination is the value inside its optionals.
            m_Frames.back().Destination = target.Setter ? target : Target{type, value};
            return;
        }
        if (isObject && type->Kind == TypeKind::Record) {
            m_Frames.push_back({FrameKind::Record, type, value});
            // The pointer stays good while other types are added, because an unordered_map does
            // not move its elements.
            m_Frames.back().KnownKeys = &m_KnownKeys[type];
        } else if (isObject && type->Kind == TypeKind::Map) {
            // Emptied so that the map ends up with the document's entries alone. The record above
            // is deliberately left as it is.
            type->Clear(value);
            m_Frames.push_back({FrameKind::Map, type, value});
        } else if (!isObject && type->Kind == TypeKind::List) {
            type->Clear(value);
            m_Frames.push_back({FrameKind::List, type, value});
        } else {
            // The empty object or array serves to name the kind in the message.
            ThrowMismatch(*type, isObject ? json::value(json::object_kind) : json::value(json::array_kind));
        }
    }

    void EndStructure(bool isObject, size_t count) {
        // A frame is always open here: each opening bracket pushes one or deepens the last, and
        // after a failure no step runs.
        Frame& frame = m_Frames.back();
        switch (frame.Kind) {
            case FrameKind::Skip:
                if (--frame.Next == 0) m_Frames.pop_back();
                return;
            case FrameKind::Capture: {
                // Gathers the last count entries of the stack into one value, which then counts as
                // a single entry of its parent.
                isObject ? m_Capture.push_object(count) : m_Capture.push_array(count);
                if (--frame.Next > 0) return;
                // Copied because pop_back destroys the frame that the reference points into. The
                // frame goes first so that Deliver runs as part of the parent.
                const Target destination = frame.Destination;
                m_Frames.pop_back();
                Deliver(destination, m_Capture.release());
                return;
            }
            default: m_Frames.pop_back();
        }
    }

    Target m_Root;
    bool m_IsRootTaken = false;
    std::vector<Frame> m_Frames;
    std::string m_Text;
    // Declared before m_Capture, so it is destroyed after the stack that allocates from it.
    json::monotonic_resource m_Memory;
    json::value_stack m_Capture;
    std::optional<Mismatch> m_Failure;
    std::unordered_map<const TypeInfo*, std::vector<std::pair<std::string, const Member*>>> m_KnownKeys;
};

}  // namespace

// The tree and its memory are temporary; the result owns copies of the text and numbers.
Json Json::Parse(std::string_view text) {
    json::monotonic_resource memory;
    return ToDynamic(ParseDocument(text, &memory));
}

// Parses and fills the value in one pass, so members read before an error keep their new contents.
void ReadJson(const TypeInfo& type, void* value, std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    json::parse_options options;
    options.max_depth = MaxDepth;
    json::basic_parser<DirectReader> parser(options, type, value);
    json::error_code error;
    // False says that no more text follows, so a document cut off in the middle is an error rather
    // than a pause.
    const size_t consumed = parser.write_some(false, text.data(), text.size(), error);
    // The parser stops behind the first complete document, and whatever it leaves unread is
    // reported as an error.
    if (!error && consumed < text.size()) error = json::error::extra_data;
    // Markup errors come before the mismatch, even when the mismatch stands earlier in the text.
    if (error) {
        const std::string_view before = text.substr(0, consumed);
        throw JsonError(fmt::format("line {}, column {}: {}", 1 + std::ranges::count(before, '\n'),
                                    before.size() - before.rfind('\n'), error.message()));
    }
    if (const std::optional<Mismatch>& mismatch = parser.handler().Failure())
        throw JsonError(fmt::format("${}: {}", mismatch->Path, mismatch->Problem));
}
