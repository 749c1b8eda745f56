#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Whole-file binary access with 64-bit offsets, shared by the reader and the writer.
// Failures throw StepError naming the file.
namespace tarvelon::rfa::io {

// The file's name as messages show it.
std::string displayName(const std::filesystem::path& path);

class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::uint64_t size() const { return m_size; }
    // Reads exactly size bytes at offset; a short read means the file changed under us.
    void readAt(std::uint64_t offset, void* out, std::size_t size);
    // Whether the file holds nothing from offset on (it has not grown since).
    bool endsAt(std::uint64_t offset);
    // Reads up to size bytes from the current position; returns how many.
    std::size_t readSome(void* out, std::size_t size);
    const std::string& name() const { return m_name; }

private:
    friend class OutputFile;
    std::FILE* m_file = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    std::string m_name;
};

class OutputFile {
public:
    // Creates path, which must not exist yet. Unbuffered suits writes of whole
    // segments, which then skip one copy. Failures name the file as name, when given
    // (the target that a temporary file stands in for).
    explicit OutputFile(const std::filesystem::path& path, bool buffered = true, const std::string& name = {});
    ~OutputFile();  // closes without flushing errors; call close() to learn of them
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const void* data, std::size_t size);
    void writeAt(std::uint64_t offset, const void* data, std::size_t size);  // then back to the end
    // Appends size bytes of in from offset, inside the kernel where the system can.
    void append(InputFile& in, std::uint64_t offset, std::uint64_t size);
    std::uint64_t position() const { return m_position; }
    void close();

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_position = 0;
    std::string m_name;
};

inline std::uint32_t getU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline void putU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

}  // namespace tarvelon::rfa::io
