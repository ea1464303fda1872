# Keys and service addresses, which the game reads with BuildSetting("NAME"). A build replaces a default with
# -DTELVARAN_<NAME>=value.

set(build_settings "")
macro(telvaran_setting name default)
    if(DEFINED TELVARAN_${name})
        string(APPEND build_settings "        {\"${name}\", R\"setting(${TELVARAN_${name}})setting\"},\n")
    else()
        string(APPEND build_settings "        {\"${name}\", R\"setting(${default})setting\"},\n")
    endif()
endmacro()

telvaran_setting(VERSION "${PROJECT_VERSION}")

# 32 bytes. A settings file written under one key cannot be read under another.
telvaran_setting(SETTINGS_FILE_KEY "bwqzjyvtuoxhfmcgpdalnkeirsqwzyvb")

telvaran_setting(PRODUCT_NAME "Telvaran")
telvaran_setting(PACKAGE_NAME "example.telvaran.game")

# 21 capital letters that scramble every message. The game and identity services must use the same.
telvaran_setting(MESSAGE_KEY "TELVARANLOCALSERVERKY")

# Where the list of servers is, unless --server says otherwise, and the host that development settings start from.
telvaran_setting(SERVER_LIST_URL "http://127.0.0.1:8750/ServerList.json")
telvaran_setting(DEVELOPMENT_HOST "127.0.0.1:8750")

# The help desk's chat page.
telvaran_setting(CHAT_BOT_URL "https://help.telvaran.example/chat")

# The developers' chat-notification service. Without an address nothing is sent.
telvaran_setting(NOTIFY_SERVICE_URL "")
telvaran_setting(NOTIFY_SERVICE_TOKEN "")

# Where the developers' aid of the lobby uploads a text file. Without an address nothing is sent.
telvaran_setting(SERVER_TIME_UPLOAD_URL "")

configure_file(cmake/build_settings.cpp.in build_settings.cpp @ONLY)
target_sources(game PRIVATE ${PROJECT_BINARY_DIR}/build_settings.cpp)
