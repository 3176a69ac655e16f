// ThreadSanitizer builds only: a test program with several JACK clients in
// it (the program's, the emulated instrument's, a listener) hands MIDI port
// buffers from one client's cycle to another's. The server orders the
// cycles through futexes in shared memory, which TSan cannot see, so every
// process callback is wrapped to tell it the order jackd2 keeps, and no more.
//
// What jackd2 (1.9.21, dummy driver, 256 frames) keeps, measured with three
// clients in one process, A's output connected to B's input and C on its
// own, each busy for up to 0.3 ms a cycle, about 600 cycles a run:
// - In one cycle a client begins only once every client that feeds it
//   through a connection has ended: B never began before A had ended.
// - Clients not connected run side by side: A's and C's callbacks overlapped
//   in 52 of 601 cycles, B's and C's in 28 of 603.
// - A server that waits for its clients (-S, as under every test here)
//   begins no cycle before every client's previous one has ended: none of
//   about 3,000 pairs did, even with B sleeping four periods every 50th
//   cycle. Without -S that B was still running when A began the next cycle
//   13 times in 561.
// - Each client's cycles run one after another on one thread of its own,
//   which TSan sees already.
//
// So TSan is told, port by port, what the buffers need. A client's cycle
// begins after the cycle of each client whose output feeds one of its
// inputs (that cycle wrote what this one reads), and after the previous
// cycle of each client one of its outputs feeds or fed the cycle before
// (that cycle read what this one overwrites: true on -S servers only).
// Each port has one sync object for even cycles and one for odd (the
// cycle's frame time over its frames), released by its client at the end of
// every cycle: what a writer takes for the cycle before holds no release of
// this cycle, so a reader no longer connected, which now runs beside the
// writer, is never taken to come first.
//
// The connections are read in the cycle itself (jack_port_get_connections
// on the client's own ports: the graph that cycle runs on, at the cost of a
// small allocation), not from the graph-order callback, which came after the
// first cycle that ran on a new connection in 7 of 8 connects measured.
// jackd2's port handles are the ports' numbers on the server, the same in
// every client of the process.
//
// Told only this, TSan reports a race between the callbacks of two clients
// that share anything but a connection, however far apart they ran: a value
// written by C in its 100th cycle and read by A in its 300th, with C joined
// to neither, is reported, where ordering every cycle after the one before
// would hide it.
//
// Linked with -Wl,--wrap=jack_set_process_callback (tests/sanitizer/CMakeLists.txt).
#include <jack/jack.h>
#include <sanitizer/tsan_interface.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int __real_jack_set_process_callback(jack_client_t* client, JackProcessCallback callback, void* arg);

namespace {

constexpr size_t MaxPorts = 4096;
constexpr size_t MaxLinks = 64;  // ports of other clients joined to one client's ports

// One sync object per port and parity of the cycle: only their addresses count.
std::array<std::array<char, 2>, MaxPorts> portOrder;

void* orderOf(jack_port_t* port, unsigned parity) {
  const auto number = reinterpret_cast<uintptr_t>(port);
  if (number == 0 || number >= MaxPorts) {
    std::fprintf(stderr, "jack_cycle_order: port handle %p is not a jackd2 port number\n", static_cast<void*>(port));
    std::abort();
  }
  return &portOrder[number][parity];
}

struct PortList {
  std::array<jack_port_t*, MaxLinks> items{};
  size_t count = 0;
  void add(jack_port_t* item) {
    if (count == items.size()) {
      std::fprintf(stderr, "jack_cycle_order: more than %zu ports joined to one client\n", MaxLinks);
      std::abort();
    }
    items[count++] = item;
  }
};

// What the wrapper keeps of one client; all but the first three are its
// process thread's.
struct ProcessCallback {
  jack_client_t* client;
  JackProcessCallback callback;
  void* arg;
  bool portsKnown = false;
  PortList own;        // made before the client started, as every client here does
  PortList fedBefore;  // the other clients' inputs it fed the cycle before
};

void learnOwnPorts(ProcessCallback& p) {
  p.portsKnown = true;
  const char** names = jack_get_ports(p.client, nullptr, nullptr, 0);
  if (!names) return;
  for (const char** name = names; *name; ++name)
    if (jack_port_t* port = jack_port_by_name(p.client, *name); port && jack_port_is_mine(p.client, port))
      p.own.add(port);
  jack_free(names);
}

// Tells TSan what this cycle comes after; keeps the inputs it feeds now for
// the next cycle.
void acquireFeedersAndReaders(ProcessCallback& p, unsigned parity) {
  PortList fedNow;
  for (size_t i = 0; i < p.own.count; ++i) {
    jack_port_t* port = p.own.items[i];
    if (jack_port_connected(port) == 0) continue;
    const bool input = jack_port_flags(port) & JackPortIsInput;
    const char** names = jack_port_get_connections(port);
    if (!names) continue;
    for (const char** name = names; *name; ++name) {
      jack_port_t* other = jack_port_by_name(p.client, *name);
      if (!other) continue;
      if (input) {
        __tsan_acquire(orderOf(other, parity));
      } else {
        __tsan_acquire(orderOf(other, parity ^ 1));
        fedNow.add(other);
      }
    }
    jack_free(names);
  }
  for (size_t i = 0; i < p.fedBefore.count; ++i) __tsan_acquire(orderOf(p.fedBefore.items[i], parity ^ 1));
  p.fedBefore = fedNow;
}

int inJackOrder(jack_nframes_t frames, void* arg) {
  auto& p = *static_cast<ProcessCallback*>(arg);
  if (!p.portsKnown) learnOwnPorts(p);
  // Every client of one cycle reads the same frame time, and it moves on by
  // the cycle's frames.
  const unsigned parity = frames > 0 ? (jack_last_frame_time(p.client) / frames) & 1 : 0;
  acquireFeedersAndReaders(p, parity);
  const int result = p.callback(frames, p.arg);
  for (size_t i = 0; i < p.own.count; ++i) __tsan_release(orderOf(p.own.items[i], parity));
  return result;
}

}  // namespace

extern "C" int __wrap_jack_set_process_callback(jack_client_t* client, JackProcessCallback callback, void* arg) {
  // Kept for good: a client may be called until it is closed, and each is
  // small.
  auto* process = new ProcessCallback{client, callback, arg};
  return __real_jack_set_process_callback(client, &inJackOrder, process);
}
