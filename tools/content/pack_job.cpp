/*
 * Makes the keys by which the packer tells whether a kept bundle still fits, and compares them
 * with those remembered. A class's signature goes into such a key, so a changed member makes the
 * bundles of its records stale.
 */
#include "content/pack_job.h"

#include <fmt/format.h>

std::string PackKey(std::string_view ingredients) {
    return fmt::format("{:x}", std::hash<std::string_view>()(ingredients));
}

bool PackJob::IsPacked(const std::string& bundle, const std::string& key) const {
    const auto packed = Memory.Bundles.find(bundle);
    return packed != Memory.Bundles.end() && packed->second.Key == key;
}

const std::string& PackJob::SignatureOf(const TypeInfo& type) {
    // Entered first, which ends a type that holds itself.
    const auto [signature, isNew] = m_Signatures.try_emplace(&type);
    // Also met while the signature is still being built: a type that holds itself gets the empty
    // text here, and the recursion ends.
    if (!isNew) return signature->second;

    std::string text = type.Native ? type.Native->name() : "";
    if (type.Enum) {
        for (const Enumerator& enumerator : type.Enum->Enumerators()) text.append(enumerator.Name).append(",");
    }
    if (type.Element) text += SignatureOf(type.Element());
    if (type.Key) text += SignatureOf(type.Key());
    if (type.Kind == TypeKind::Record) {
        for (const Member& member : type.Members()) {
            text.append(member.Name).push_back(char('0' + int(member.Needed)));
            if (member.Type) text += SignatureOf(*member.Type);
        }
    }
    // The nested calls may have added entries, but a `std::map` keeps its iterators valid, so this
    // still points at the right one.
    return signature->second = PackKey(text);
}
