#include "rfa/Extract.h"

#include "lines/StepError.h"
#include "rfa/EntryName.h"
#include "rfa/FileIo.h"

#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace tarvelon::rfa {

namespace {

// The entries of one folder of the target, by exact and by folded name, filled on
// first use and kept up to date as files and folders are added.
struct Folder {
    fs::path host;
    bool listed = false;
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> folded;

    void add(const std::string& name)
    {
        exact.insert(name);
        auto [it, added] = folded.emplace(foldCase(name), name);
        if (!added && name < it->second)
            it->second = name;   // the same spelling that hostPath would pick
    }

    void list()
    {
        if (listed)
            return;
        listed = true;
        std::error_code ec;
        for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
            add(it->path().filename().string());
    }

    // The existing entry that name means, or an empty text.
    std::string find(const std::string& name)
    {
        list();
        if (exact.count(name))
            return name;
        const auto it = folded.find(foldCase(name));
        return it == folded.end() ? std::string() : it->second;
    }
};

class TargetTree {
public:
    explicit TargetTree(const fs::path& root)
    {
        m_folders[""].host = root;
    }

    // The host path for components, creating the folders on the way.
    fs::path place(const std::vector<std::string>& components)
    {
        std::string key;
        Folder* folder = &m_folders[key];
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            const std::string& component = components[i];
            const std::string childKey = key + foldCase(component) + "/";
            const auto known = m_folders.find(childKey);
            if (known != m_folders.end()) {
                folder = &known->second;
                key = childKey;
                continue;
            }
            std::string name = folder->find(component);
            fs::path host = folder->host / (name.empty() ? component : name);
            std::error_code ec;
            const auto status = fs::symlink_status(host, ec);
            if (name.empty()) {
                if (!fs::create_directory(host, ec) && !fs::is_directory(fs::symlink_status(host, ec)))
                    throw StepError("Cannot create folder \"" + host.string() + "\".");
                folder->add(component);
            } else if (fs::is_symlink(status)) {
                throw StepError("Cannot unpack into \"" + host.string() + "\": it is a link, which is not followed.");
            } else if (!fs::is_directory(status)) {
                throw StepError("Cannot create folder \"" + host.string() + "\": a file of that name exists.");
            }
            Folder& child = m_folders[childKey];
            child.host = host;
            child.listed = child.listed || name.empty();
            folder = &child;
            key = childKey;
        }
        const std::string& fileName = components.back();
        const std::string existing = folder->find(fileName);
        m_lastFolder = folder;
        m_lastName = fileName;
        if (existing.empty())
            return folder->host / fileName;
        const fs::path host = folder->host / existing;
        std::error_code ec;
        const auto status = fs::symlink_status(host, ec);
        if (fs::is_symlink(status))
            throw StepError("Cannot replace \"" + host.string() + "\": it is a link, which is not followed.");
        if (!fs::is_regular_file(status))
            throw StepError("Cannot create file \"" + host.string() + "\": a folder of that name exists.");
        return host;
    }

    // Records that the file that place() returned now exists.
    void placed()
    {
        m_lastFolder->add(m_lastName);
    }

private:
    std::unordered_map<std::string, Folder> m_folders;   // by folded relative path
    Folder* m_lastFolder = nullptr;
    std::string m_lastName;
};

void writeEntry(ArchiveReader& reader, std::size_t index, const fs::path& target)
{
    const fs::path temp = io::temporaryBeside(target);
    try {
        io::OutputFile out(temp);
        reader.read(index, [&](const std::uint8_t* data, std::size_t size) { out.write(data, size); });
        out.close();
    } catch (...) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw StepError("Cannot create file \"" + target.string() + "\".");
    }
}

} // namespace

ExtractResult extractArchive(const fs::path& archive, const fs::path& target, const ExtractOptions& options)
{
    std::error_code ec;
    if (!fs::is_directory(target, ec))
        throw StepError("The folder \"" + target.string() + "\" does not exist.");

    ArchiveReader reader(archive, options.limits);
    const auto& entries = reader.entries();
    std::vector<std::size_t> chosen;
    if (options.onlyEntry) {
        if (*options.onlyEntry >= entries.size())
            throw StepError("The archive \"" + reader.name() + "\" has no entry " + std::to_string(*options.onlyEntry)
                            + "; it holds " + std::to_string(entries.size()) + ".");
        chosen.push_back(*options.onlyEntry);
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i)
            chosen.push_back(i);
    }

    // Every name is checked before the first file is written.
    std::vector<std::vector<std::string>> paths(entries.size());
    std::unordered_map<std::string, std::size_t> files;
    std::unordered_map<std::string, std::size_t> folders;
    for (const std::size_t i : chosen) {
        CheckedName checked = checkEntryName(entries[i].name);
        if (!checked.problem.empty())
            throw StepError("The archive \"" + reader.name() + "\" holds an entry that cannot be unpacked safely: \""
                            + printableName(entries[i].name) + "\" (" + checked.problem + ").");
        std::string key;
        for (std::size_t c = 0; c + 1 < checked.components.size(); ++c) {
            key += foldCase(checked.components[c]);
            folders.emplace(key, i);
            key += '/';
        }
        files.emplace(key + foldCase(checked.components.back()), i);
        paths[i] = std::move(checked.components);
    }
    for (const auto& [path, index] : files) {
        if (const auto clash = folders.find(path); clash != folders.end())
            throw StepError("The archive \"" + reader.name() + "\" holds the file \"" + printableName(entries[index].name)
                            + "\", but \"" + printableName(entries[clash->second].name)
                            + "\" needs a folder of that name.");
    }

    ExtractResult result;
    result.warnings = reader.warnings();
    TargetTree tree(target);
    for (const std::size_t i : chosen) {
        const fs::path host = tree.place(paths[i]);
        writeEntry(reader, i, host);
        tree.placed();
        ++result.files;
        result.bytes += entries[i].ucsize;
    }
    return result;
}

} // namespace tarvelon::rfa
