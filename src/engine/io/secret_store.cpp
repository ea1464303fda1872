// unity: off
#include "engine/io/secret_store.h"

#include "engine/io/folders.h"
#include "engine/log.h"

#include <libsecret/secret.h>
#include <map>

namespace {

// Having a value, even an empty map, is the switch: the functions below then use the map and do
// not reach the secret service.
std::optional<std::map<std::string, std::string>> secretsInMemory;

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        // libsecret reads the attributes up to the first one without a name; the zeroed struct
        // provides that end.
        SecretSchema made{};
        made.name = "game.SavedPassword";
        made.attributes[0] = {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Takes ownership of the error. Null means that the call went well, so callers pass theirs on
// unchecked.
void ReportAndFree(GError* error) {
    if (!error) return;
    Log::Warning("The secret service is not available: {}", error->message);
    g_error_free(error);
}

}  // namespace

bool SecretStore::Save(const std::string& name, const std::string& secret) {
    if (secretsInMemory) {
        (*secretsInMemory)[name] = secret;
        return true;
    }
    GError* error = nullptr;
    // The name serves twice, as the label and as an attribute. The attribute pairs must fit
    // Schema() and end with a null, and Load() and Delete() must give the same pairs to find the
    // entry.
    const bool saved =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, name.c_str(), secret.c_str(), nullptr, &error,
                                   "folder", Folders::Data().c_str(), "name", name.c_str(), nullptr);
    ReportAndFree(error);
    return saved;
}

std::optional<std::string> SecretStore::Load(const std::string& name) {
    if (secretsInMemory) {
        return secretsInMemory->contains(name) ? std::optional(secretsInMemory->at(name)) : std::nullopt;
    }
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "folder", Folders::Data().c_str(), "name",
                                               name.c_str(), nullptr);
    ReportAndFree(error);
    // Null stands for both a failed lookup and a secret that does not exist; only the failure was
    // logged above.
    if (!found) return std::nullopt;
    // Copied first, because libsecret's own string has to go back through its own free function.
    std::string secret = found;
    secret_password_free(found);
    return secret;
}

void SecretStore::Delete(const std::string& name) {
    if (secretsInMemory) {
        secretsInMemory->erase(name);
        return;
    }
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "folder", Folders::Data().c_str(), "name", name.c_str(),
                               nullptr);
    ReportAndFree(error);
}

// Calling this again starts over with an empty map.
void SecretStore::KeepInMemory() { secretsInMemory.emplace(); }
