/*
 * Schedules the game's local notifications and carries them from one run to the next in a small
 * binary file. Initialize registers the channels, subscribes to deliveries and loads the file; it
 * must come first, since the methods that add, cancel or dismiss throw without it. In Queue mode a
 * timed notification only waits in PendingNotifications until OnAppFocus reports the loss of
 * focus, when OnBackgrounding hands the list to the platform and saves it. The return of focus
 * runs OnForegrounding, which rebuilds the list from the file. Meanwhile Update and OnDelivered
 * take out entries that have expired or been delivered and raise the matching event.
 */
#include "account/local_push_manager.h"

#include "base/format.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"
#include "foundation/text.h"

#include <algorithm>

namespace {

// Keys for GetML, except in the download's row, whose strings are used as they stand.
struct PushTexts {
    std::string_view title, body;
};

/// By kind, from 1. The download's texts are not keys: nothing schedules it.
constexpr PushTexts Texts[] = {
    {"SYS_OPTION_TICKET_1_PUSH_TITLE", "SYS_OPTION_TICKET_1_PUSH_MES"},
    {"SYS_OPTION_TICKET_5_PUSH_TITLE", "SYS_OPTION_TICKET_5_PUSH_MES"},
    {"SYS_OPTION_AETHER_PUSH_TITLE", "SYS_OPTION_AETHER_PUSH_MES"},
    {"SYS_OPTION_DETACHMENT_PUSH_TITLE", "SYS_OPTION_DETACHMENT_PUSH_MES"},
    {"START BACKGROUND DOWNLOAD_TITLE", "START BACKGROUND DOWNLOAD_BODY"},
    {"SYS_OPTION_MISSING_3_PUSH_TITLE", "SYS_OPTION_MISSING_3_PUSH_MES"},
    {"SYS_OPTION_MISSING_7_PUSH_TITLE", "SYS_OPTION_MISSING_7_PUSH_MES"},
    {"SYS_OPTION_MISSING_14_PUSH_TITLE", "SYS_OPTION_MISSING_14_PUSH_MES"},
    {"SYS_OPTION_MISSING_30_PUSH_TITLE", "SYS_OPTION_MISSING_30_PUSH_MES"},
    {"SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_TITLE_1", "SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_MES_1"},
    {"SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_TITLE_1", "SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_MES_1"},
    {"SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_TITLE_1", "SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_MES_1"},
    {"SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_TITLE_2", "SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_MES_2"},
    {"SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_TITLE_2", "SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_MES_2"},
    {"SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_TITLE_2", "SYS_LOBBY_LIMITED_PERSONAL_SHOP_PUSH_MES_2"},
};

constexpr int DownloadPush = int(LOCAL_PUSH_TYPE::START_DOWN_LOAD);
// AddNotification treats this kind and those above it as shop pushes, so the order of the enum's
// values matters.
constexpr int FirstShopPush = int(LOCAL_PUSH_TYPE::LIMITED_PERSONAL_SHOP_1_1);

// Delivery times are kept in local time, so comparisons with them must use this clock and not UTC.
DateTime LocalNow() { return Time::UtcNow().ToLocalTime(); }

// "notifications.bin": little-endian; texts are a 7-bit variable-length byte count and UTF-8.

class Writer {
public:
    void Byte(uint8_t value) { m_Bytes += char(value); }
    // The cast to unsigned keeps the bit pattern, so a negative number survives: -1 is stored as
    // four bytes of FF, and Reader::Int32 casts it back.
    void Int32(int32_t value) { Fixed(uint32_t(value), 4); }
    void Int64(int64_t value) { Fixed(uint64_t(value), 8); }
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow. A length of 300 becomes AC 02, and an empty text is the single byte 00.
    void Text(const std::string& text) {
        for (size_t length = text.size();; length >>= 7) {
            Byte(uint8_t(length & 0x7f) | (length > 0x7f ? 0x80 : 0));
            if (length <= 0x7f) break;
        }
        m_Bytes += text;
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    // Writes the lowest byte first whatever the machine's own order, so 5 as an Int32 is 05 00 00
    // 00.
    void Fixed(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) Byte(uint8_t(value >> (8 * i)));
    }

    std::string m_Bytes;
};

/// Every read checks what is left, so a count or a length from a damaged file cannot send it past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_Bytes(bytes) {}

    std::optional<uint8_t> Byte() {
        if (m_At >= m_Bytes.size()) return std::nullopt;
        return uint8_t(m_Bytes[m_At++]);
    }
    std::optional<int32_t> Int32() {
        const auto value = Fixed(4);
        return value ? std::optional(int32_t(uint32_t(*value))) : std::nullopt;
    }
    std::optional<int64_t> Int64() {
        const auto value = Fixed(8);
        return value ? std::optional(int64_t(*value)) : std::nullopt;
    }
    std::optional<std::string> Text() {
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = Byte();
            // Accepts at most five length bytes, at shifts 0, 7, 14, 21 and 28. A sixth means
            // damage, and the limit also keeps the shift below the 64 bits of length.
            if (!byte || shift > 28) return std::nullopt;
            length |= uint64_t(*byte & 0x7f) << shift;
            if (!(*byte & 0x80)) break;
        }
        // Must precede substr, which would quietly return a shorter text, and the step forward,
        // which would carry m_At past the end.
        if (length > m_Bytes.size() - m_At) return std::nullopt;
        std::string text(m_Bytes.substr(m_At, size_t(length)));
        m_At += size_t(length);
        return text;
    }
    // Writer stores only 0 or 1 here, so any other value shows that the data is damaged or that
    // reading has lost its place.
    std::optional<bool> Flag() {
        const auto byte = Byte();
        if (!byte || *byte > 1) return std::nullopt;
        return *byte == 1;
    }

private:
    std::optional<uint64_t> Fixed(int size) {
        // m_At never passes the size, so this subtraction cannot wrap round; each method that
        // moves it checks what is left first.
        if (m_Bytes.size() - m_At < size_t(size)) return std::nullopt;
        uint64_t value = 0;
        // The cast to uint8_t comes first because char may be signed: a byte of 80 or more in
        // hexadecimal would otherwise fill the higher bits with ones.
        for (int i = 0; i < size; ++i) value |= uint64_t(uint8_t(m_Bytes[m_At + i])) << (8 * i);
        m_At += size_t(size);
        return value;
    }

    // Only a view: the bytes belong to the caller and must outlive the reader.
    std::string_view m_Bytes;
    size_t m_At = 0;
};

// Takes the fields in exactly the order WriteFile puts them, so a change to one needs the same
// change to the other. One unreadable field rejects the whole record. What the file does not hold,
// such as data and the icons, keeps the defaults of Notification.
std::optional<Notification> ReadRecord(Reader& reader) {
    Notification notification;
    const auto hasId = reader.Flag();
    if (!hasId) return std::nullopt;
    if (*hasId) {
        const auto id = reader.Int32();
        if (!id) return std::nullopt;
        notification.id = *id;
    }
    for (std::string* text : {&notification.title, &notification.body, &notification.subtitle, &notification.group}) {
        auto value = reader.Text();
        if (!value) return std::nullopt;
        *text = std::move(*value);
    }
    const auto hasBadge = reader.Flag();
    if (!hasBadge) return std::nullopt;
    if (*hasBadge) {
        const auto badge = reader.Int32();
        if (!badge) return std::nullopt;
        notification.badgeNumber = *badge;
    }
    const auto ticks = reader.Int64();
    // The range is checked before FromTicks, so a damaged number never becomes a DateTime.
    if (!ticks || *ticks < 0 || *ticks > DateTime::Max().Ticks()) return std::nullopt;
    notification.deliveryTime = DateTime::FromTicks(*ticks);
    return notification;
}

}  // namespace

// A missing file gives an empty list without a warning, as before the first save. From a damaged
// one, the records ahead of the damage are kept.
std::vector<Notification> CLocalPushManager::ReadFile(const std::filesystem::path& path) {
    std::vector<Notification> read;
    const auto bytes = Files::ReadIfExists(path);
    if (!bytes) return read;
    Reader reader(*bytes);
    const auto version = reader.Byte();
    const auto count = reader.Int32();
    if (!version || !count || *count < 0) {
        CDebug::LogWarning("The saved notifications are damaged.");
        return read;
    }
    // The count is not used to reserve memory, so a huge number from a damaged file costs nothing:
    // the first record that cannot be read ends the loop.
    for (int32_t i = 0; i < *count; ++i) {
        auto notification = ReadRecord(reader);
        if (!notification) {
            CDebug::LogWarning(Format("The saved notifications are damaged after {0} of {1}.", i, *count));
            // Records differ in length, so after a bad one there is no telling where the next
            // begins.
            break;
        }
        read.push_back(std::move(*notification));
    }
    return read;
}

bool CLocalPushManager::WriteFile(const std::filesystem::path& path,
                                  const std::vector<const Notification*>& notifications) {
    Writer writer;
    // The version byte that ReadFile takes before the count.
    writer.Byte(0);
    writer.Int32(int32_t(notifications.size()));
    for (const Notification* notification : notifications) {
        // A flag of 1 announces that the id follows; with 0 the next field is the title. The badge
        // number below works the same way.
        writer.Byte(notification->id ? 1 : 0);
        if (notification->id) writer.Int32(*notification->id);
        writer.Text(notification->title);
        writer.Text(notification->body);
        writer.Text(notification->subtitle);
        writer.Text(notification->group);
        writer.Byte(notification->badgeNumber ? 1 : 0);
        if (notification->badgeNumber) writer.Int32(*notification->badgeNumber);
        // The time has no such flag: a missing one is saved as the default DateTime and comes back
        // as a set time, not as an empty one.
        writer.Int64(notification->deliveryTime.value_or(DateTime()).Ticks());
    }
    try {
        Files::Write(path, writer.Bytes());
        return true;
    } catch (const std::filesystem::filesystem_error& error) {
        // A failed save is logged and reported as false, so losing the file does not stop the game
        // from going to the background.
        CDebug::LogWarning(std::string("The notifications could not be saved: ") + error.what());
        return false;
    }
}

// Order matters when this list goes to Initialize: the first channel becomes the one that
// notifications are scheduled on, and the second is only registered.
std::vector<NotificationChannel> CLocalPushManager::GameChannels() {
    // Both pop up on the lock screen with a badge and a buzz, and respect do-not-disturb.
    constexpr int High = 4, Public = 1;
    const auto channel = [](const char* id) {
        return NotificationChannel{.id = id,
                                   .name = id,
                                   .description = id,
                                   .importance = High,
                                   .lockScreenVisibility = Public,
                                   .showsBadge = true,
                                   .showsLights = false,
                                   .vibrates = true,
                                   .bypassesDoNotDisturb = false};
    };
    return {channel("Telvaran"), channel("BackgroundDownload")};
}

void CLocalPushManager::Initialize(const std::vector<NotificationChannel>& channels) {
    // A second call does nothing, so the channels it brings are ignored.
    if (Initialized) return;
    // Set before the work below, because OnForegrounding may call ScheduleNotification, which
    // throws while this is false.
    Initialized = true;
    Platform = &NotificationService::Get();
    for (const NotificationChannel& channel : channels) {
        Platform->RegisterChannel(channel);
        if (m_ChannelId.empty()) m_ChannelId = channel.id;
    }
    PendingNotifications.clear();
    m_Delivered =
        Platform->Delivered.Subscribe([this](const Notification& notification) { OnDelivered(notification); });
    // Keeps a path that was set beforehand, and has to be settled before OnForegrounding reads the
    // file.
    if (Serializer.empty()) Serializer = Folders::Data() / DefaultFilename;
    // A start counts as a return to the foreground, which brings back what the last run saved.
    OnForegrounding();
}

void CLocalPushManager::RequireInitialized() const {
    if (!Initialized) throw std::logic_error("Must call Initialize() first.");
}

void CLocalPushManager::AddNotification(LOCAL_PUSH_TYPE type, DateTime localTime) {
    auto notification = CreateNotification();
    if (!notification) return;
    const int kind = int(type);
    // The kind doubles as the id, which is how CancelNotification finds the entry again from the
    // type alone.
    notification->id = kind;
    notification->deliveryTime = localTime;
    // Kinds count from 1 and the table from 0, so kind 3 reads Texts[2], the AETHER pair. A kind
    // outside the table is still scheduled, but without title or body.
    if (kind >= 1 && kind <= int(std::size(Texts))) {
        const PushTexts& texts = Texts[kind - 1];
        const auto text = [kind](std::string_view key) {
            if (kind == DownloadPush) return std::string(key);
            std::string found = GetML(key);
            // A result equal to its key means that no text was found. Shop pushes then get an
            // empty string, while the other kinds show the key.
            return kind >= FirstShopPush && found == key ? std::string() : found;
        };
        notification->title = text(texts.title);
        notification->body = text(texts.body);
    }
    notification->data = R"({"title": "NotificationTest", "data": "200"})";
    notification->largeIcon = "large";
    notification->smallIcon = "small";
    ScheduleNotification(std::move(*notification));
}

std::optional<Notification> CLocalPushManager::CreateNotification() {
    RequireInitialized();
    // Platform is null after OnDestroy although Initialized stays true, so a late call gets
    // nothing rather than an exception.
    if (!Platform) return std::nullopt;
    return Notification();
}

PendingNotification* CLocalPushManager::ScheduleNotification(Notification notification) {
    RequireInitialized();
    if (!Platform) return nullptr;
    // Without Queue mode, or without a time to wait for, the notification goes to the platform at
    // once. Otherwise it is only listed, and OnBackgrounding schedules it.
    if (!(mode & Queue) || !notification.deliveryTime) {
        Platform->Schedule(notification, m_ChannelId);
    } else if (!notification.id) {
        const std::string stamp = LocalNow().ToString("yyMMddHHmmssffffff");
        // A queued entry needs an id for OnDelivered to match it by. The checksum of the current
        // time supplies one, and the mask clears the top bit so that the int is never negative.
        notification.id = int(Crypto::Crc32(stamp) & 0x7fffffff);
    }
    PendingNotifications.push_back({std::move(notification), true});
    // Points into PendingNotifications, so use it at once: a later add or erase may leave it
    // dangling.
    return &PendingNotifications.back();
}

void CLocalPushManager::CancelNotification(LOCAL_PUSH_TYPE type) {
    RequireInitialized();
    if (!Platform) return;
    const int id = int(type);
    Platform->Cancel(id);
    // Takes out the first entry with this id. An entry without an id never equals a number and is
    // passed over.
    const auto found =
        std::ranges::find_if(PendingNotifications, [id](const auto& entry) { return entry.Notification.id == id; });
    if (found != PendingNotifications.end()) PendingNotifications.erase(found);
}

void CLocalPushManager::CancelAllNotifications() {
    RequireInitialized();
    if (!Platform) return;
    Platform->CancelAll();
    PendingNotifications.clear();
}

// Dismissing leaves PendingNotifications alone, unlike the cancelling methods above: what is still
// to come stays planned.
void CLocalPushManager::DismissNotification(int id) {
    RequireInitialized();
    if (Platform) Platform->Dismiss(id);
}

void CLocalPushManager::DismissAllNotifications() {
    RequireInitialized();
    if (Platform) Platform->DismissAll();
}

std::optional<Notification> CLocalPushManager::GetLastNotification() {
    RequireInitialized();
    return Platform ? Platform->OpenedFrom : std::nullopt;
}

void CLocalPushManager::OnForegrounding() {
    // The list is rebuilt from the file below; without this, entries still in memory from before
    // the loss of focus would appear twice.
    PendingNotifications.clear();
    Platform->OnForeground();
    const std::vector<Notification> saved = ReadFile(Serializer);
    Platform->DismissAll();
    const DateTime now = LocalNow();
    if (mode & ClearOnForegrounding) {
        // Has to come before the loop, or it would cancel the notifications that the loop
        // schedules again.
        Platform->CancelAll();
        if (!(mode & RescheduleAfterClearing)) return;
        for (const Notification& notification : saved) {
            // Notifications whose time came while the game was away are dropped rather than
            // scheduled late.
            if (notification.deliveryTime <= now) continue;
            if (PendingNotification* entry = ScheduleNotification(notification)) entry->Reschedule = true;
        }
    } else {
        // Nothing was cancelled on the platform in this mode, so the entries are only listed
        // again, with no Schedule call here.
        for (const Notification& notification : saved)
            if (notification.deliveryTime > now) PendingNotifications.push_back({notification, true});
    }
}

void CLocalPushManager::OnBackgrounding() {
    Platform->OnBackground();
    const DateTime now = LocalNow();
    if (mode & Queue) {
        // Drops unscheduled entries due in less than MinimumNotificationTime. A time already past
        // gives a negative difference and goes too.
        std::erase_if(PendingNotifications, [now](const PendingNotification& entry) {
            const Notification& notification = entry.Notification;
            return !notification.scheduled && notification.deliveryTime &&
                   *notification.deliveryTime - now < MinimumNotificationTime;
        });
        // Badges are numbered here only if no entry brings a number of its own; a single one turns
        // the numbering off for the whole list.
        const bool numbered = autoBadging && std::ranges::none_of(PendingNotifications, [](const auto& entry) {
                                  return entry.Notification.badgeNumber.has_value();
                              });
        if (numbered) {
            // Puts timed entries in order of delivery and those without a time last. Times of
            // 18:00, none and 09:00 become 09:00, 18:00, none, and if unscheduled the first two
            // get badges 1 and 2.
            std::ranges::stable_sort(PendingNotifications,
                                     [](const PendingNotification& a, const PendingNotification& b) {
                                         const auto& left = a.Notification.deliveryTime;
                                         const auto& right = b.Notification.deliveryTime;
                                         return left && (!right || *left < *right);
                                     });
            int badge = 1;
            for (auto& entry : PendingNotifications)
                if (entry.Notification.deliveryTime && !entry.Notification.scheduled)
                    entry.Notification.badgeNumber = badge++;
        }
        for (auto entry = PendingNotifications.rbegin(); entry != PendingNotifications.rend(); ++entry)
            if (!entry->Notification.scheduled) Platform->Schedule(entry->Notification, m_ChannelId);
        // The numbers were for this round only. Left in place, they would look like the entries'
        // own on the next loss of focus and turn the numbering off.
        if (numbered)
            for (auto& entry : PendingNotifications)
                if (entry.Notification.deliveryTime) entry.Notification.badgeNumber.reset();
    }

    // Holds pointers into PendingNotifications, so the list must not change before WriteFile has
    // run.
    std::vector<const Notification*> saved;
    for (const auto& entry : PendingNotifications) {
        const Notification& notification = entry.Notification;
        if (mode & ClearOnForegrounding) {
            // When a return clears the platform, only entries that can be scheduled again are
            // worth saving. Without RescheduleAfterClearing none are.
            if ((mode & RescheduleAfterClearing) && entry.Reschedule && notification.scheduled &&
                notification.deliveryTime)
                saved.push_back(&notification);
        } else if (notification.scheduled) {
            saved.push_back(&notification);
        }
    }
    // An empty list is written as well, so that the next return does not bring back notifications
    // from an earlier save.
    WriteFile(Serializer, saved);
}

void CLocalPushManager::OnAppFocus(bool focused) {
    // The device may repeat a focus that has not changed; only a change moves the notifications.
    if (focused == inForeground) return;
    // Recorded even before Initialize, because OnDelivered depends on it; the loading itself can
    // wait, as Initialize calls OnForegrounding.
    inForeground = focused;
    if (!Initialized || !Platform) return;
    if (focused) {
        OnForegrounding();
    } else {
        OnBackgrounding();
    }
}

void CLocalPushManager::Update() {
    intervalTime += Time::UnscaledDelta();
    // Checks the list only once the unscaled time added up has reached 10, rather than on each
    // call. Unscaled time keeps this going when the game's own time is slowed or paused.
    if (intervalTime < 10) return;
    intervalTime = 0;
    // Expiry is followed only in Queue mode; in the other modes entries past their time stay
    // listed.
    if (PendingNotifications.empty() || !(mode & Queue)) return;
    const DateTime now = LocalNow();
    // Runs backwards, since erasing shifts only the entries behind the erased one, which have been
    // looked at already.
    for (size_t i = PendingNotifications.size(); i-- > 0;) {
        if (!PendingNotifications[i].Notification.deliveryTime ||
            *PendingNotifications[i].Notification.deliveryTime >= now)
            continue;
        // Moved out and erased before the event, so listeners receive an entry that is no longer
        // in the list.
        const PendingNotification expired = std::move(PendingNotifications[i]);
        PendingNotifications.erase(PendingNotifications.begin() + std::ptrdiff_t(i));
        LocalNotificationExpired.Invoke(expired);
    }
}

void CLocalPushManager::OnDelivered(const Notification& notification) {
    // In the background the list is left as it is; the next return rebuilds it from the file and
    // drops what is past.
    if (!inForeground) return;
    const auto found = std::ranges::find_if(PendingNotifications, [&](const PendingNotification& entry) {
        return entry.Notification.id == notification.id;
    });
    // A delivery that matches no entry raises no event.
    if (found == PendingNotifications.end()) return;
    const PendingNotification delivered = std::move(*found);
    PendingNotifications.erase(found);
    LocalNotificationDelivered.Invoke(delivered);
}

void CLocalPushManager::OnAppQuit() {
    CSingletonBehaviour::OnAppQuit();
    // A game that quits before the channels were made has shown nothing to dismiss.
    if (Initialized) DismissAllNotifications();
}

void CLocalPushManager::OnDestroy() {
    // The subscription goes first, so that no delivery reaches this object while the platform is
    // being released.
    m_Delivered = {};
    if (Platform) Platform->Release();
    // Later calls to cancel or dismiss find null and do nothing.
    Platform = nullptr;
    inForeground = false;
}
