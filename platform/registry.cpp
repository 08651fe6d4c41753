/*
 * Keeps registry-style keys and string values in one JSON file per root, with each key path mapped
 * to an object of named values. Every call loads the whole file and looks names up without regard
 * to case through find_name. Each change is written back by rewriting the file through QSaveFile,
 * so nothing is held between calls. TRegistry keeps only the root, the stored spelling of the open
 * key's path, and whether that key is open and writable. A key must be opened before ReadString or
 * WriteString, and the empty path stands for the root itself.
 */
#include "platform/registry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QStringList>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/exception.h"

namespace TD::platform {

namespace {

const char* root_file_name(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::local_machine: return "HKEY_LOCAL_MACHINE.json";
    case RegistryRoot::current_user: return "HKEY_CURRENT_USER.json";
    case RegistryRoot::current_config: return "HKEY_CURRENT_CONFIG.json";
    }
    // Reached only for a value outside the enum; it falls back to the current-user file.
    return "HKEY_CURRENT_USER.json";
}

std::filesystem::path store_file(RegistryRoot root)
{
    return registry_folder() / root_file_name(root);
}

// The key path without a leading backslash, or nothing when one of its
// names is empty. The empty path is the root itself.
std::optional<QString> normal_key(const std::string& key)
{
    QString path = QString::fromStdString(key);
    // Only one leading backslash is removed: a second one leaves an empty first name, which the
    // loop below refuses.
    if (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    if (path.isEmpty())
        return path;
    // For example a\\b splits into a, an empty name and b, and is refused; a trailing backslash is
    // refused the same way.
    for (const QString& name : path.split(QLatin1Char('\\')))
        if (name.isEmpty())
            return std::nullopt;
    return path;
}

// The store of one root: {"<key path>": {"<value name>": <value>, ...}, ...}.
// A missing or unreadable file is an empty store.
QJsonObject load(RegistryRoot root)
{
    QFile file(QString::fromStdString(store_file(root).string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that is not valid JSON, or whose top level is not an object, also reads as empty, and
    // the next save overwrites it.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject{};
}

bool save(RegistryRoot root, const QJsonObject& store)
{
    std::error_code error;
    // The folder may not exist yet on the first write.
    std::filesystem::create_directories(registry_folder(), error);
    if (error)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old store in place.
    QSaveFile file(QString::fromStdString(store_file(root).string()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(store).toJson(QJsonDocument::Indented);
    // A short write returns before commit, and the uncommitted temporary file is discarded.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// The stored spelling of a name that equals `name` without regard to case.
std::optional<QString> find_name(const QJsonObject& object, const QString& name)
{
    // The exact match is tried first to skip the scan; otherwise the first case-insensitive match
    // in iteration order wins.
    if (object.contains(name))
        return name;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return std::nullopt;
}

} // namespace

std::filesystem::path registry_folder()
{
    std::filesystem::path base;
    // An empty variable counts as unset, so the lookup falls through to $HOME/.config and then to
    // the system temporary folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "Tarn Design" / "registry";
}

void TRegistry::SetRootKey(RegistryRoot root)
{
    // The open key's path belongs to the old root, so it is closed.
    CloseKey();
    root_ = root;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    CloseKey();
    const auto path = normal_key(key);
    if (!path)
        return false;
    // The root needs no entry in the file; key_ stays empty for it.
    if (!path->isEmpty()) {
        const auto stored = find_name(load(root_), *path);
        if (!stored)
            return false;
        // Keeping the stored spelling lets later lookups take the exact-match path.
        key_ = stored->toStdString();
    }
    open_ = true;
    writable_ = false;
    return true;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    CloseKey();
    const auto path = normal_key(key);
    if (!path)
        return false;
    if (!path->isEmpty()) {
        QJsonObject store = load(root_);
        if (const auto stored = find_name(store, *path)) {
            key_ = stored->toStdString();
        } else {
            if (!canCreate)
                return false;
            // Each missing parent becomes a key of its own, as the registry
            // makes them.
            const QStringList names = path->split(QLatin1Char('\\'));
            QString prefix;
            for (const QString& name : names) {
                // The prefix grows one name at a time: for a\b\c it checks a, then a\b, then
                // a\b\c, and inserts each missing one in the caller's spelling.
                prefix = prefix.isEmpty() ? name : prefix + QLatin1Char('\\') + name;
                if (!find_name(store, prefix))
                    store.insert(prefix, QJsonObject{});
            }
            // The key is marked open only once the new keys have reached the file.
            if (!save(root_, store))
                return false;
            key_ = path->toStdString();
        }
    }
    open_ = true;
    writable_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    key_.clear();
    open_ = false;
    writable_ = false;
}

std::string TRegistry::ReadString(const std::string& name) const
{
    if (!open_)
        return {};
    const QJsonObject store = load(root_);
    // The key is looked up again because the file may have changed since it was opened; a missing
    // key reads as empty.
    const auto key = find_name(store, QString::fromStdString(key_));
    if (!key)
        return {};
    const QJsonObject values = store.value(*key).toObject();
    const auto stored = find_name(values, QString::fromStdString(name));
    if (!stored)
        return {};
    const QJsonValue value = values.value(*stored);
    // Only a value of another type throws; a missing value has already returned empty.
    if (!value.isString())
        throw RegistryException("Invalid data type for '" + name + "'");
    return value.toString().toStdString();
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    const auto fail = [&] { throw RegistryException("Failed to set data for '" + name + "'"); };
    if (!open_ || !writable_)
        fail();
    QJsonObject store = load(root_);
    // A key deleted since it was opened (by another program) takes no values.
    const auto found = key_.empty() ? std::optional<QString>(QString()) : find_name(store, QString::fromStdString(key_));
    if (!found)
        fail();
    const QString key = *found;
    QJsonObject values = store.value(key).toObject();
    // An existing value keeps its stored spelling, so writing Name over name replaces it rather
    // than adding a second value.
    const QString stored = find_name(values, QString::fromStdString(name)).value_or(QString::fromStdString(name));
    values.insert(stored, QString::fromStdString(value));
    // The key object is inserted again because values is a copy taken from the store.
    store.insert(key, values);
    if (!save(root_, store))
        fail();
}

} // namespace TD::platform
