// Loading a DSPF file: writes a generated file of about 50 MB to the
// temporary folder (or reads the file named on the command line), loads it
// a few times with the DSPF reader and prints the best time and MB/s, by the
// wall clock and by the processor time of the loading thread (which a busy
// machine inflates less), and the peak resident memory of a load with its
// ratio to the file size. Each load runs in a process of its own, and its
// peak is that process's high-water mark: the program and its libraries
// (resident_before_load) included. Then what the document keeps, by kind.
// Target: at least 300 MB/s on one core, peak memory at most 1.5 times the
// file size.
//
// `dspf_load_bench --write PATH` only writes the generated file (for
// profiling the load alone, or for lsdspf).
// `dspf_load_bench --write-scaled REAL PATH [MB]` writes a file shaped like
// the extractor file REAL scaled up to about MB megabytes (default 1000):
// REAL's text up to the end of its "*|GROUND_NET" line, then the rest of its
// first subcircuit's body repeated, then its ".ENDS" and what follows. The
// repeated nets keep their names: a document keeps records with equal names.
// `dspf_load_bench --scaled REAL [MB]` writes that file to the temporary
// folder, loads it and removes it.
// `dspf_load_bench --write-copies REAL PATH N` writes REAL's header once, N
// copies of its first subcircuit (instance lines included), each renamed,
// and ".END"; `--copies REAL N` loads such a file. `--write-one-net PATH N`
// writes N subcircuits of one net, one capacitor and one resistor each;
// `--one-net N` loads such a file. Both as the temporary file of --scaled.
//
// The generated file looks like extractor output: per net a "*|NET" line,
// a "*|P" pin, three "*|I" instance pins, a "*|S" sub-node, then capacitor
// and resistor lines with hierarchical node names, values in exponent form
// and with scale suffixes, and resistor annotations on some lines.
// bench-links: ls_dspf
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "dspf/dspf.h"
#include "platform/file_size_signal.h"
#include "util/file_helpers.h"

namespace {

constexpr std::size_t kTargetBytes = 50u * 1000u * 1000u;
constexpr int kRuns = 3;

std::string generated_text()
{
    std::string text;
    text.reserve(kTargetBytes + 4096);
    text += "*\n*|DSPF 1.3\n*|DESIGN bench_top\n*|DATE \"Sat Dec 12 12:00:00 2026\"\n*|VENDOR \"Bench\"\n"
            "*|PROGRAM \"generator\"\n*|VERSION \"1.0\"\n*|DIVIDER /\n*|DELIMITER :\n"
            "** generated for the load benchmark\n*\n\n.SUBCKT bench_top in out vdd vss\n*|GROUND_NET 0\n";
    char line[256];
    std::uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (unsigned net = 0; text.size() < kTargetBytes; ++net) {
        std::snprintf(line, sizeof line, "\n*|NET net%u 0.00%uPF\n", net, 100 + next() % 900);
        text += line;
        std::snprintf(line, sizeof line, "*|P (net%u O 0 %u.%03u -%u.%03u)\n", net, next() % 100, next() % 1000,
                      next() % 100, next() % 1000);
        text += line;
        for (unsigned i = 0; i < 3; ++i) {
            std::snprintf(line, sizeof line, "*|I (XI%u/MM%u:DRN XI%u/MM%u DRN B 0.%ufF %u.%05u %u.%05u)\n", net, i,
                          net, i, next() % 10, next() % 100, next() % 100000, next() % 100, next() % 100000);
            text += line;
        }
        std::snprintf(line, sizeof line, "*|S (net%u:1 %u.%u %u.%u)\n", net, next() % 100, next() % 1000,
                      next() % 100, next() % 1000);
        text += line;
        for (unsigned c = 0; c < 12; ++c) {
            std::snprintf(line, sizeof line, "Cg%u_%u net%u:%u %s %u.%05ue-%u\n", net, c, net, c % 4,
                          c % 3 ? "0" : "XI1/MM2:SRC", 1 + next() % 9, next() % 100000, 15 + next() % 4);
            text += line;
        }
        for (unsigned r = 0; r < 8; ++r) {
            if (r % 4 == 0)
                std::snprintf(line, sizeof line, "R%u_%u net%u:%u XI%u/MM%u:DRN %u.%04ukO $_#%u#%u $SN=M%u $X=1\n",
                              net, r, net, r % 4, net, r % 3, next() % 100, next() % 10000, r, r + 1, net);
            else
                std::snprintf(line, sizeof line, "R%u_%u net%u:%u net%u:%u %u.%05u\n", net, r, net, r % 4, net,
                              (r + 1) % 4, next() % 100, next() % 100000);
            text += line;
        }
    }
    text += "\n.ENDS\n.END\n";
    return text;
}

bool write_text(const std::filesystem::path& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// The bytes of the file at `path`; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    return whole.str();
}

// REAL's text scaled up to about `megabytes`: its header and subcircuit
// opening once, the body of the first subcircuit (from the line after
// "*|GROUND_NET" to ".ENDS") as often as fits, then the rest. Empty when
// REAL cannot be read or has no such subcircuit.
std::string scaled_text(const std::filesystem::path& real, std::size_t megabytes)
{
    const std::string text = file_text(real);
    const std::size_t ground = text.find("*|GROUND_NET");
    const std::size_t body = ground == std::string::npos ? ground : text.find('\n', ground);
    const std::size_t ends = body == std::string::npos ? body : text.find("\n.ENDS", body);
    if (ends == std::string::npos)
        return {};
    const std::size_t target = megabytes * 1000u * 1000u;
    const std::size_t body_size = ends + 1 - (body + 1);
    std::string out;
    out.reserve(target + text.size());
    out.append(text, 0, body + 1);
    while (out.size() + body_size + (text.size() - ends) <= target)
        out.append(text, body + 1, body_size);
    out.append(text, ends + 1, std::string::npos);
    return out;
}

// REAL's header (its text before the first ".SUBCKT" line) once, then
// `copies` copies of that subcircuit (its ".SUBCKT" line to its ".ENDS"
// line, instance lines included), the n-th renamed NAME_n, then ".END": the
// file a hierarchical extraction writes for many cells of that shape.
// Empty when REAL cannot be read or has no such subcircuit.
std::string copies_text(const std::filesystem::path& real, std::size_t copies)
{
    const std::string text = file_text(real);
    const std::size_t opening = text.find(".SUBCKT ");
    const std::size_t name = opening == std::string::npos ? opening : opening + 8;
    const std::size_t name_end = name == std::string::npos ? name : text.find_first_of(" \r\n", name);
    const std::size_t ends = name_end == std::string::npos ? name_end : text.find("\n.ENDS", name_end);
    const std::size_t end = ends == std::string::npos ? ends : text.find('\n', ends + 1);
    if (end == std::string::npos)
        return {};
    std::string out;
    out.reserve(opening + copies * (end + 1 - opening + 8) + 8);
    out.append(text, 0, name_end);
    for (std::size_t i = 0; i < copies; ++i) {
        if (i > 0)
            out.append(text, opening, name_end - opening);
        out += '_' + std::to_string(i);
        out.append(text, name_end, end + 1 - name_end);
    }
    out += ".END\n";
    return out;
}

// `count` subcircuits of one net each, with one capacitor and one resistor,
// as a hierarchical extraction writes for its smallest cells.
std::string one_net_text(std::size_t count)
{
    std::string text = "*|DSPF 1.3\n*|DESIGN bench_cells\n*|DIVIDER /\n*|DELIMITER :\n\n";
    char cell[256];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(cell, sizeof cell,
                      ".SUBCKT c%zu a b\n*|GROUND_NET 0\n*|NET a 0.00%zuPF\nC1 a 0 1.%zue-16\nR1 a b %zu.5\n.ENDS\n", i,
                      100 + i % 900, i % 10, 1 + i % 97);
        text += cell;
    }
    text += ".END\n";
    return text;
}

// A "Vm" line of /proc/self/status in bytes (Linux; 0 where it cannot be
// read): VmHWM is the high-water mark of the resident memory since the last
// reset, VmRSS the resident memory now.
std::size_t status_bytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(key.size()))) * 1024u;
    return 0;
}

// The processor time of the calling thread, in seconds.
double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void reset_peak_resident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What a loaded document holds, by kind, in bytes of allocated room (the
// capacity of the lists, whose pages are all written, and the nets' pin
// list blocks, counts included; the names written into the pools).
struct Kept {
    std::size_t nets = 0;
    std::size_t pin_lists = 0;
    std::size_t capacitors = 0;
    std::size_t resistors = 0;
    std::size_t names = 0; // of the document's pool

    void add(const TD::Lithoscan::DspfCell& cell)
    {
        nets += cell.nets.capacity() * sizeof(TD::Lithoscan::DspfNet);
        for (const auto& net : cell.nets)
            pin_lists += TD::Lithoscan::DspfPinLists::block_bytes(net.pins().size(), net.inst_pins().size(),
                                                                  net.sub_nodes().size());
        capacitors += cell.capacitors.capacity() * sizeof(TD::Lithoscan::DspfCap);
        resistors += cell.resistors.capacity() * sizeof(TD::Lithoscan::DspfRes);
    }

    void print(double megabytes) const
    {
        const auto line = [megabytes](const char* what, std::size_t bytes) {
            std::printf("kept_%s_MB\t%.1f\t%.2f\n", what, static_cast<double>(bytes) / 1e6,
                        static_cast<double>(bytes) / 1e6 / megabytes);
        };
        line("nets", nets);
        line("pin_lists", pin_lists);
        line("capacitors", capacitors);
        line("resistors", resistors);
        line("names", names);
        line("total", nets + pin_lists + capacitors + resistors + names);
    }
};

// One load, measured in a process of its own, so that memory an earlier
// load freed but the allocator kept does not count.
struct LoadRun {
    double seconds = 0.0;
    double cpu_seconds = 0.0;
    std::size_t peak = 0;            // the high-water mark of the resident memory
    std::size_t resident_before = 0; // the process's resident memory before the load
    std::size_t nets = 0;
    std::size_t elements = 0;
    bool complete = false;
    Kept kept;
};

LoadRun load(const char* path)
{
    LoadRun run;
    reset_peak_resident();
    run.resident_before = status_bytes("VmRSS:");
    const double cpu_start = thread_seconds();
    const auto start = std::chrono::steady_clock::now();
    const TD::Lithoscan::Dspf dspf(path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    run.cpu_seconds = thread_seconds() - cpu_start;
    run.seconds = took.count();
    run.peak = status_bytes("VmHWM:");
    run.complete = !dspf.has_error();
    for (const auto& cell : dspf.cells) {
        run.nets += cell.nets.size();
        run.elements += cell.capacitors.size() + cell.resistors.size();
        for (const auto& net : cell.nets)
            run.elements += net.pins().size() + net.inst_pins().size() + net.sub_nodes().size();
        run.kept.add(cell);
    }
    run.kept.names = dspf.names.used();
    return run;
}

// Runs load() in a child process and passes its figures back by a pipe.
bool load_in_child(const char* path, LoadRun& out)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const LoadRun run = load(path);
        const bool sent = ::write(ends[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    const bool got = child > 0 && ::read(ends[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    ::close(ends[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The text a generating mode writes: `arguments` are what follows the
// mode's name (and, for the --write modes, the path). Empty for an unknown
// mode or wrong arguments, or when REAL cannot be read.
std::string mode_text(const std::string& mode, const std::vector<std::string>& arguments)
{
    const auto number = [&](std::size_t i, std::size_t otherwise) {
        return i < arguments.size() ? std::stoul(arguments[i]) : otherwise;
    };
    if (mode == "scaled" && (arguments.size() == 1 || arguments.size() == 2))
        return scaled_text(arguments[0], number(1, 1000));
    if (mode == "copies" && arguments.size() == 2)
        return copies_text(arguments[0], number(1, 0));
    if (mode == "one-net" && arguments.size() == 1)
        return one_net_text(number(0, 0));
    return {};
}

constexpr const char* usage =
    "usage: dspf_load_bench [FILE] | --write PATH | --scaled REAL [MB] | --write-scaled REAL PATH [MB]\n"
    "       | --copies REAL N | --write-copies REAL PATH N | --one-net N | --write-one-net PATH N\n";

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write")
        return write_text(args[1], generated_text()) ? 0 : 2;
    // --write-MODE: the path comes after REAL (scaled, copies) or first (one-net).
    if (!args.empty() && args[0].starts_with("--write-")) {
        const std::string mode = args[0].substr(8);
        std::vector<std::string> rest(args.begin() + 1, args.end());
        const std::size_t at = mode == "one-net" ? 0 : 1;
        if (rest.size() <= at) {
            std::fputs(usage, stderr);
            return 2;
        }
        const std::string path = rest[at];
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
        const std::string text = mode_text(mode, rest);
        if (text.empty()) {
            std::fprintf(stderr, "nothing to write\n%s", usage);
            return 2;
        }
        return write_text(path, text) ? 0 : 2;
    }
    std::filesystem::path path;
    bool made = false;
    if (!args.empty() && !args[0].starts_with("--")) {
        path = args[0];
    } else {
        path = TD::util::temp_path() + "lithoscan_dspf_bench_" + std::to_string(::getpid()) + ".dspf";
        const std::string text =
            args.empty() ? generated_text() : mode_text(args[0].substr(2), {args.begin() + 1, args.end()});
        if (text.empty() || !write_text(path, text)) {
            std::fprintf(stderr, "cannot write %s\n%s", path.c_str(), usage);
            return 2;
        }
        made = true;
    }
    std::error_code size_error;
    const auto bytes = std::filesystem::file_size(path, size_error);
    if (size_error) {
        std::fprintf(stderr, "cannot read %s: %s\n%s", path.c_str(), size_error.message().c_str(), usage);
        return 2;
    }
    const double megabytes = static_cast<double>(bytes) / 1e6;

    double best = 1e30;
    double best_cpu = 1e30;
    LoadRun last;
    for (int run = 0; run < kRuns; ++run) {
        if (!load_in_child(path.c_str(), last)) {
            std::fprintf(stderr, "the loading process failed\n");
            return 2;
        }
        best = std::min(best, last.seconds);
        best_cpu = std::min(best_cpu, last.cpu_seconds);
    }
    if (made)
        std::filesystem::remove(path);

    std::printf("file\t%s\nmegabytes\t%.1f\nnets\t%zu\nlines_read\t%zu\ncomplete\t%d\n", path.c_str(), megabytes,
                last.nets, last.elements, last.complete ? 1 : 0);
    std::printf("seconds\t%.3f\nMB_per_s\t%.1f\n", best, megabytes / best);
    std::printf("cpu_seconds\t%.3f\ncpu_MB_per_s\t%.1f\n", best_cpu, megabytes / best_cpu);
    std::printf("peak_MB\t%.1f\npeak_per_file_size\t%.2f\n", static_cast<double>(last.peak) / 1e6,
                static_cast<double>(last.peak) / 1e6 / megabytes);
    std::printf("resident_before_load_MB\t%.1f\n", static_cast<double>(last.resident_before) / 1e6);
    last.kept.print(megabytes);
    return last.complete ? 0 : 1;
}
