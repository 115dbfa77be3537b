#include "minidump.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <elf.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform::linux_impl {
namespace {

// Stream types and values of the minidump format.
constexpr std::uint32_t signature = 0x504D444D; // "MDMP"
constexpr std::uint32_t format_version = 0xA793;
constexpr std::uint32_t thread_list_stream = 3, module_list_stream = 4, memory_list_stream = 5, exception_stream = 6,
                        system_info_stream = 7;
constexpr std::uint16_t amd64_architecture = 9;
constexpr std::uint32_t linux_platform = 0x8201;
constexpr std::uint32_t elf_build_id_signature = 0x4270454C; // "LEpB"
constexpr std::size_t context_size = 1232;
constexpr std::uint32_t context_amd64_control_integer = 0x100003;
constexpr std::size_t stream_count = 5;
constexpr std::size_t red_zone = 128;
constexpr std::size_t stack_limit = 128 * 1024;
constexpr std::uintptr_t guard_reach = 1024 * 1024;
constexpr std::size_t max_modules = 1024;
constexpr std::size_t max_path = 512;
constexpr std::size_t max_build_id = 64;

/// Copies memory that the process did not hand over, such as a thread's stack, byte by byte:
/// the address sanitizer's poisoned zones in it are read as they are.
__attribute__((no_sanitize("address"))) void copy_raw(std::uint8_t *to, const volatile std::uint8_t *from,
                                                      std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        to[i] = from[i];
}

/// Appends to the dump through a static buffer, counting the offset of what comes next.
class dump_writer {
public:
    explicit dump_writer(int fd) : m_fd(fd) {}

    std::uint32_t position() const { return m_position; }
    bool ok() const { return m_ok; }

    void put(const void *data, std::size_t size)
    {
        const auto *bytes = static_cast<const std::uint8_t *>(data);
        while (size > 0 && m_ok) {
            const std::size_t room = sizeof m_buffer - m_used;
            const std::size_t part = size < room ? size : room;
            std::memcpy(m_buffer + m_used, bytes, part);
            m_used += part;
            m_position += static_cast<std::uint32_t>(part);
            bytes += part;
            size -= part;
            if (m_used == sizeof m_buffer)
                flush();
        }
    }
    /// The process's own memory, as it is.
    void put_raw(std::uintptr_t address, std::size_t size)
    {
        while (size > 0 && m_ok) {
            const std::size_t room = sizeof m_buffer - m_used;
            const std::size_t part = size < room ? size : room;
            copy_raw(m_buffer + m_used, reinterpret_cast<const volatile std::uint8_t *>(address), part);
            m_used += part;
            m_position += static_cast<std::uint32_t>(part);
            address += part;
            size -= part;
            if (m_used == sizeof m_buffer)
                flush();
        }
    }
    template <class T>
    void put_value(const T &value)
    {
        put(&value, sizeof value);
    }
    void align(std::size_t to)
    {
        static const std::uint8_t zeros[16] = {};
        put(zeros, (to - m_position % to) % to);
    }
    void flush()
    {
        std::size_t done = 0;
        while (done < m_used && m_ok) {
            const ssize_t written = ::write(m_fd, m_buffer + done, m_used - done);
            if (written < 0 && errno == EINTR)
                continue;
            m_ok = written > 0;
            done += written > 0 ? static_cast<std::size_t>(written) : 0;
        }
        m_used = 0;
    }
    /// Writes at an offset already passed (the header and the directory).
    void put_at(std::uint32_t offset, const void *data, std::size_t size)
    {
        flush();
        if (m_ok && pwrite(m_fd, data, size, offset) != static_cast<ssize_t>(size))
            m_ok = false;
    }

private:
    int m_fd;
    static inline std::uint8_t m_buffer[64 * 1024];
    std::size_t m_used = 0;
    std::uint32_t m_position = 0;
    bool m_ok = true;
};

#pragma pack(push, 4)
struct location {
    std::uint32_t size = 0;
    std::uint32_t rva = 0;
};
struct memory_descriptor {
    std::uint64_t start = 0;
    location memory;
};
struct directory_entry {
    std::uint32_t type;
    location where;
};
struct header {
    std::uint32_t signature;
    std::uint32_t version;
    std::uint32_t stream_count;
    std::uint32_t directory_rva;
    std::uint32_t checksum;
    std::uint32_t time_stamp;
    std::uint64_t flags;
};
struct system_info {
    std::uint16_t architecture;
    std::uint16_t level;
    std::uint16_t revision;
    std::uint8_t processors;
    std::uint8_t product_type;
    std::uint32_t major, minor, build;
    std::uint32_t platform;
    std::uint32_t csd_version_rva;
    std::uint16_t suite_mask;
    std::uint16_t reserved;
    std::uint32_t vendor[3];
    std::uint32_t version_information;
    std::uint32_t feature_information;
    std::uint32_t amd_extended_features;
};
struct module_record {
    std::uint64_t base;
    std::uint32_t size;
    std::uint32_t checksum;
    std::uint32_t time_stamp;
    std::uint32_t name_rva;
    std::uint32_t version_info[13];
    location cv_record;
    location misc_record;
    std::uint64_t reserved0;
    std::uint64_t reserved1;
};
struct thread_record {
    std::uint32_t id;
    std::uint32_t suspend_count;
    std::uint32_t priority_class;
    std::uint32_t priority;
    std::uint64_t teb;
    memory_descriptor stack;
    location context;
};
struct exception_record {
    std::uint32_t thread_id;
    std::uint32_t alignment;
    std::uint32_t code;
    std::uint32_t flags;
    std::uint64_t record;
    std::uint64_t address;
    std::uint32_t parameter_count;
    std::uint32_t unused;
    std::uint64_t parameters[15];
    location context;
};
#pragma pack(pop)
static_assert(sizeof(header) == 32);
static_assert(sizeof(system_info) == 56);
static_assert(sizeof(module_record) == 108);
static_assert(sizeof(thread_record) == 48);
static_assert(sizeof(exception_record) == 168);

struct mapping {
    std::uintptr_t start = 0, end = 0;
    std::uintptr_t offset = 0;
    bool readable = false;
    char path[max_path] = {};
};

struct module_entry {
    std::uintptr_t start, end;
    /// The end of its first mapping: the headers and notes that are read lie below it.
    std::uintptr_t first_end;
    bool readable;
    char path[max_path];
};

module_entry modules[max_modules];
std::size_t module_count;

std::uintptr_t hex_field(const char *&at)
{
    std::uintptr_t value = 0;
    for (;; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<std::uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<std::uintptr_t>(c - 'a' + 10);
        else
            return value;
    }
}

/// "start-end perms offset dev inode path"
bool parse_mapping(const char *line, mapping &m)
{
    const char *at = line;
    m.start = hex_field(at);
    if (*at++ != '-')
        return false;
    m.end = hex_field(at);
    if (*at++ != ' ')
        return false;
    m.readable = *at == 'r';
    while (*at && *at != ' ')
        ++at;
    if (*at++ != ' ')
        return false;
    m.offset = hex_field(at);
    for (int field = 0; field < 2 && *at; ++field) { // device and inode
        while (*at == ' ')
            ++at;
        while (*at && *at != ' ')
            ++at;
    }
    while (*at == ' ')
        ++at;
    std::size_t length = 0;
    while (at[length] && length + 1 < max_path)
        ++length;
    std::memcpy(m.path, at, length);
    m.path[length] = 0;
    return true;
}

/// Calls `seen` for every line of /proc/self/maps, read in pieces into a static buffer.
template <class F>
void each_mapping(F &&seen)
{
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    static char buffer[4096];
    static char line[max_path + 128];
    std::size_t line_length = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                if (line_length + 1 < sizeof line)
                    line[line_length++] = buffer[i];
                continue;
            }
            line[line_length] = 0;
            line_length = 0;
            mapping m;
            if (parse_mapping(line, m))
                seen(m);
        }
    }
    close(fd);
}

/// The modules: files mapped from their start, each with the mappings of the same file after it.
void collect_modules(std::uintptr_t stack_pointer, std::uintptr_t &stack_start, std::uintptr_t &stack_end)
{
    module_count = 0;
    stack_start = stack_end = 0;
    each_mapping([&](const mapping &m) {
        // The stack pointer's mapping; after a stack overflow it points below the stack, into
        // its guard, and the stack is the readable mapping just above.
        const bool holds = m.start <= stack_pointer && stack_pointer < m.end;
        const bool above = m.start > stack_pointer && m.start - stack_pointer <= guard_reach &&
                           (stack_end == 0 || m.start < stack_start);
        if (m.readable && (holds || (above && stack_end == 0))) {
            stack_start = m.start;
            stack_end = m.end;
        }
        if (m.path[0] != '/')
            return;
        module_entry *last = module_count ? &modules[module_count - 1] : nullptr;
        if (last && std::strcmp(last->path, m.path) == 0 && m.offset != 0) {
            last->end = m.end;
            return;
        }
        if (m.offset != 0 || module_count == max_modules)
            return;
        module_entry &added = modules[module_count++];
        added.start = m.start;
        added.end = m.end;
        added.first_end = m.end;
        added.readable = m.readable;
        std::memcpy(added.path, m.path, max_path);
    });
}

/// Reads a value of the module's memory below `limit`; false when it does not lie there.
template <class T>
bool read_at(std::uintptr_t address, std::uintptr_t base, std::uintptr_t limit, T &value)
{
    if (address < base || address > limit || limit - address < sizeof(T))
        return false;
    copy_raw(reinterpret_cast<std::uint8_t *>(&value), reinterpret_cast<const volatile std::uint8_t *>(address),
             sizeof(T));
    return true;
}

/// The GNU build id of an ELF module from its headers in memory; 0 when it has none.
std::size_t build_id_of(const module_entry &module, std::uint8_t *id)
{
    const std::uintptr_t base = module.start, limit = module.first_end;
    Elf64_Ehdr elf;
    if (!module.readable || !read_at(base, base, limit, elf) || std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 ||
        elf.e_ident[EI_CLASS] != ELFCLASS64 || elf.e_phentsize != sizeof(Elf64_Phdr))
        return 0;
    std::uintptr_t bias = 0;
    bool loaded = false;
    Elf64_Phdr header;
    for (int i = 0; i < elf.e_phnum && !loaded; ++i)
        if (read_at(base + elf.e_phoff + i * sizeof header, base, limit, header) && header.p_type == PT_LOAD) {
            bias = base - (header.p_vaddr - header.p_offset);
            loaded = true;
        }
    for (int i = 0; i < elf.e_phnum; ++i) {
        if (!read_at(base + elf.e_phoff + i * sizeof header, base, limit, header) || header.p_type != PT_NOTE)
            continue;
        std::uintptr_t note = bias + header.p_vaddr;
        const std::uintptr_t end = note + header.p_memsz;
        if (note < base || end > limit)
            continue;
        Elf64_Nhdr n;
        while (read_at(note, base, end, n)) {
            const std::uintptr_t name = note + sizeof n;
            const std::uintptr_t desc = name + ((n.n_namesz + 3) & ~3u);
            const std::uintptr_t next = desc + ((n.n_descsz + 3) & ~3u);
            if (next > end)
                break;
            char owner[4];
            if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && read_at(name, base, end, owner) &&
                std::memcmp(owner, "GNU", 4) == 0) {
                const std::size_t size = n.n_descsz < max_build_id ? n.n_descsz : max_build_id;
                copy_raw(id, reinterpret_cast<const volatile std::uint8_t *>(desc), size);
                return size;
            }
            note = next;
        }
    }
    return 0;
}

/// A length-counted UTF-16 string, as the format names modules.
std::uint32_t put_string(dump_writer &out, const char *text)
{
    static char16_t units[max_path + 1];
    std::size_t count = 0;
    for (const auto *at = reinterpret_cast<const unsigned char *>(text); *at && count < max_path;) {
        std::uint32_t code = *at++;
        int follow = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        code &= follow == 3 ? 0x07 : follow == 2 ? 0x0F : follow == 1 ? 0x1F : 0x7F;
        for (; follow > 0 && (*at & 0xC0) == 0x80; --follow)
            code = code << 6 | (*at++ & 0x3F);
        if (code >= 0x10000 && count + 1 < max_path) {
            code -= 0x10000;
            units[count++] = static_cast<char16_t>(0xD800 + (code >> 10));
            units[count++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            units[count++] = static_cast<char16_t>(code);
        }
    }
    units[count] = 0;
    out.align(4);
    const std::uint32_t rva = out.position();
    out.put_value(static_cast<std::uint32_t>(count * 2));
    out.put(units, (count + 1) * 2);
    return rva;
}

#if defined(__x86_64__)
void fill_context(std::uint8_t (&context)[context_size], const ucontext_t *uc)
{
    std::memset(context, 0, sizeof context);
    const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(context + at, &v, 4); };
    const auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(context + at, &v, 2); };
    const auto put64 = [&](std::size_t at, std::uint64_t v) { std::memcpy(context + at, &v, 8); };
    const greg_t *g = uc->uc_mcontext.gregs;
    put32(48, context_amd64_control_integer);
    const auto segments = static_cast<std::uint64_t>(g[REG_CSGSFS]);
    put16(56, static_cast<std::uint16_t>(segments & 0xFFFF));         // cs
    put16(64, static_cast<std::uint16_t>((segments >> 16) & 0xFFFF)); // gs
    put16(62, static_cast<std::uint16_t>((segments >> 32) & 0xFFFF)); // fs
    put16(66, 0x2B);                                                  // ss
    put32(68, static_cast<std::uint32_t>(g[REG_EFL]));
    const int order[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                         REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};
    for (std::size_t i = 0; i < 16; ++i)
        put64(120 + i * 8, static_cast<std::uint64_t>(g[order[i]]));
    put64(248, static_cast<std::uint64_t>(g[REG_RIP]));
    if (uc->uc_mcontext.fpregs) {
        put32(52, uc->uc_mcontext.fpregs->mxcsr);
        std::memcpy(context + 256, uc->uc_mcontext.fpregs, 512);
    }
}

/// The processor and the system, as the format describes them.
directory_entry put_system_info(dump_writer &out)
{
    const std::uint32_t csd_rva = put_string(out, "");
    system_info system = {};
    system.architecture = amd64_architecture;
    system.processors = static_cast<std::uint8_t>(sysconf(_SC_NPROCESSORS_ONLN) & 0xFF);
    system.platform = linux_platform;
    system.csd_version_rva = csd_rva;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx)) {
        system.vendor[0] = ebx;
        system.vendor[1] = edx;
        system.vendor[2] = ecx;
    }
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        system.version_information = eax;
        system.feature_information = edx;
        system.level = static_cast<std::uint16_t>((eax >> 8) & 0xF);
    }
    out.align(8);
    const directory_entry entry = {system_info_stream, {sizeof system, out.position()}};
    out.put_value(system);
    return entry;
}

/// The crashed thread's registers.
location put_context(dump_writer &out, const ucontext_t *uc)
{
    static std::uint8_t context[context_size];
    fill_context(context, uc);
    out.align(16);
    const location where{context_size, out.position()};
    out.put(context, sizeof context);
    return where;
}

/// The crashed thread's stack from the red zone below its stack pointer, at most `stack_limit` bytes; empty when
/// the stack pointer lies in no mapping.
memory_descriptor put_stack(dump_writer &out, std::uintptr_t stack_pointer, std::uintptr_t stack_start,
                            std::uintptr_t stack_end)
{
    memory_descriptor stack;
    if (stack_end > stack_start) {
        std::uintptr_t low = stack_pointer - red_zone;
        if (low < stack_start || low > stack_pointer)
            low = stack_start;
        const std::uintptr_t high = stack_end - low > stack_limit ? low + stack_limit : stack_end;
        out.align(16);
        stack = {low, {static_cast<std::uint32_t>(high - low), out.position()}};
        out.put_raw(low, high - low);
    }
    return stack;
}

/// The modules, each named and identified by its build id: the names and ids first, then the list of records.
directory_entry put_module_list(dump_writer &out)
{
    static std::uint32_t name_rvas[max_modules];
    static location cv_records[max_modules];
    for (std::size_t i = 0; i < module_count; ++i) {
        name_rvas[i] = put_string(out, modules[i].path);
        std::uint8_t id[max_build_id];
        const std::size_t id_size = build_id_of(modules[i], id);
        cv_records[i] = {};
        if (id_size) {
            out.align(4);
            cv_records[i] = {static_cast<std::uint32_t>(4 + id_size), out.position()};
            out.put_value(elf_build_id_signature);
            out.put(id, id_size);
        }
    }
    out.align(8);
    const directory_entry entry = {
        module_list_stream, {static_cast<std::uint32_t>(4 + module_count * sizeof(module_record)), out.position()}};
    out.put_value(static_cast<std::uint32_t>(module_count));
    for (std::size_t i = 0; i < module_count; ++i) {
        module_record record = {};
        record.base = modules[i].start;
        record.size = static_cast<std::uint32_t>(modules[i].end - modules[i].start);
        record.name_rva = name_rvas[i];
        record.cv_record = cv_records[i];
        out.put_value(record);
    }
    return entry;
}

/// A list of the one thread that crashed.
directory_entry put_thread_list(dump_writer &out, std::uint32_t thread_id, const memory_descriptor &stack,
                                location context)
{
    thread_record thread = {};
    thread.id = thread_id;
    thread.stack = stack;
    thread.context = context;
    out.align(8);
    const directory_entry entry = {thread_list_stream, {4 + sizeof thread, out.position()}};
    out.put_value(std::uint32_t(1));
    out.put_value(thread);
    return entry;
}

/// The memory ranges written: the stack, when there is one.
directory_entry put_memory_list(dump_writer &out, const memory_descriptor &stack)
{
    out.align(8);
    const std::uint32_t ranges = stack.memory.size ? 1 : 0;
    const directory_entry entry = {memory_list_stream,
                                   {4 + ranges * static_cast<std::uint32_t>(sizeof stack), out.position()}};
    out.put_value(ranges);
    if (ranges)
        out.put_value(stack);
    return entry;
}

/// The signal: its number, its code and the address it names (the instruction's without one).
directory_entry put_exception(dump_writer &out, std::uint32_t thread_id, int signal_number, const siginfo_t *info,
                              const ucontext_t *uc, location context)
{
    exception_record exception = {};
    exception.thread_id = thread_id;
    exception.code = static_cast<std::uint32_t>(signal_number);
    exception.flags = info ? static_cast<std::uint32_t>(info->si_code) : 0;
    const bool has_address =
        signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGILL || signal_number == SIGFPE;
    exception.address = info && has_address ? reinterpret_cast<std::uintptr_t>(info->si_addr)
                                            : static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
    exception.context = context;
    out.align(8);
    const directory_entry entry = {exception_stream, {sizeof exception, out.position()}};
    out.put_value(exception);
    return entry;
}
#endif

} // namespace

bool write_minidump(int fd, int signal_number, const siginfo_t *info, const ucontext_t *uc)
{
#if !defined(__x86_64__)
    (void)fd, (void)signal_number, (void)info, (void)uc;
    return false;
#else
    dump_writer out(fd);
    directory_entry directory[stream_count] = {};
    const std::uint32_t directory_rva = sizeof(header);
    out.put(directory, sizeof(header)); // the header and the directory are written last
    out.put(directory, sizeof directory);

    directory[0] = put_system_info(out);
    const location context = put_context(out, uc);
    const auto stack_pointer = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
    std::uintptr_t stack_start = 0, stack_end = 0;
    collect_modules(stack_pointer, stack_start, stack_end);
    const memory_descriptor stack = put_stack(out, stack_pointer, stack_start, stack_end);
    directory[1] = put_module_list(out);
    const auto thread_id = static_cast<std::uint32_t>(syscall(SYS_gettid));
    directory[2] = put_thread_list(out, thread_id, stack, context);
    directory[3] = put_memory_list(out, stack);
    directory[4] = put_exception(out, thread_id, signal_number, info, uc, context);

    header head = {signature, format_version, stream_count, directory_rva, 0, static_cast<std::uint32_t>(time(nullptr)),
                   0};
    out.put_at(0, &head, sizeof head);
    out.put_at(directory_rva, directory, sizeof directory);
    return out.ok();
#endif
}

}
