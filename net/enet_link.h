#pragma once
// The link on real sockets: ENet over UDP, its reliable channel for the handshake and
// everything that must arrive, its unsequenced one for the inputs. Only this file and its
// source talk to ENet.
//
// ShapedRelay puts the link simulation round a real socket: a small UDP relay on this machine
// that passes every datagram on to the host and back, each way through a LinkShaper. A game
// that joins through it plays over a bad link while ENet below the session still resends
// and orders as it does on a real one.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/link.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

// The port a game hosts on unless told otherwise (UDP).
inline constexpr std::uint16_t DefaultPort = 5029;

struct Address {
    std::string host;
    std::uint16_t port = DefaultPort;
    bool operator==(const Address&) const = default;
};
// "192.168.1.20", "192.168.1.20:6000", "localhost:6000": nullopt with `error` for a port
// that is not a number from 1 to 65535 or an empty host.
std::optional<Address> parse_address(const std::string& text, std::string* error);

class EnetLink : public Link {
  public:
    // Listens at `port` on every address of the machine (or on `only`, e.g. "127.0.0.1")
    // for one player to join; a second one is turned away while the first is heard from.
    static std::unique_ptr<EnetLink> host(std::uint16_t port, std::string* error,
                                          const std::string& only = {});
    // Connects to a hosting game; Connected comes once it answers.
    static std::unique_ptr<EnetLink> join(const Address& address, std::string* error);
    ~EnetLink() override;

    void send(Channel channel, const Bytes& bytes) override;
    std::optional<LinkEvent> poll() override;
    bool connected() const override { return peer_ != nullptr && peer_connected_; }
    void close() override;
    void reconnect() override;

    // The port the link is bound to (a host's listening port).
    std::uint16_t port() const;
    // A hosting link answers a HostFinder's question on its own port with these words (what
    // it plays); empty for no answer.
    void set_answer(const std::string& words);
    // Bytes sent and received on the socket, ENet's own included.
    std::uint64_t bytes_sent() const;
    std::uint64_t bytes_received() const;
    // ENet's own measure of the round trip, in milliseconds; 0 before it has one.
    double round_trip_ms() const;

  private:
    EnetLink(_ENetHost* host, bool hosting);
    void pump();

    _ENetHost* host_;
    _ENetPeer* peer_ = nullptr;
    bool peer_connected_ = false;
    bool hosting_;
    std::uint32_t remote_host_ = 0;
    std::uint16_t remote_port_ = 0;
    std::deque<LinkEvent> in_;
};

// A hosting game found on the network.
struct FoundHost {
    Address address;
    std::string words;  // what the host says it plays
    bool operator==(const FoundHost&) const = default;
};

// Finds hosting games: asks on the network's broadcast address (or the addresses given) at
// the game's port, and gathers the answers.
class HostFinder {
  public:
    // Where a question goes unless told otherwise: every machine of the local networks (the
    // all-ones address and each network's own broadcast address).
    static std::vector<Address> broadcast(std::uint16_t port = DefaultPort);
    static std::unique_ptr<HostFinder> start(std::vector<Address> ask, std::string* error);
    ~HostFinder();
    HostFinder(const HostFinder&) = delete;
    HostFinder& operator=(const HostFinder&) = delete;

    // Sends the question again (hosts started since then answer too).
    void ask();
    // The hosts that have answered so far, each once, in the order they answered.
    const std::vector<FoundHost>& poll();

  private:
    HostFinder(int socket, std::vector<Address> ask);
    int socket_;
    std::vector<Address> ask_;
    std::vector<FoundHost> found_;
};

// The machine's own IPv4 addresses other than loopback, as a host shows them to be joined at.
std::vector<std::string> own_addresses();

class ShapedRelay {
  public:
    // Listens on 127.0.0.1 at `port` (0: a free one, see port()) and passes what comes to
    // `target` and its answers back, the first way shaped by `to_target`, the other by
    // `from_target`.
    static std::unique_ptr<ShapedRelay> start(std::uint16_t port, const Address& target,
                                              LinkProfile to_target, LinkProfile from_target,
                                              std::uint64_t seed, std::string* error);
    ~ShapedRelay();
    ShapedRelay(const ShapedRelay&) = delete;
    ShapedRelay& operator=(const ShapedRelay&) = delete;

    std::uint16_t port() const { return port_; }
    // How each way treated the datagrams so far.
    LinkShaper::Counts counts(bool to_target) const;

  private:
    ShapedRelay(int front, int back, std::uint32_t target_host, std::uint16_t target_port,
                std::uint16_t port, LinkProfile to_target, LinkProfile from_target,
                std::uint64_t seed);
    void run();

    int front_;  // the socket the joining game sends to
    int back_;   // the socket that talks to the target
    std::uint32_t target_host_;
    std::uint16_t target_port_;
    std::uint16_t port_;
    mutable std::mutex mutex_;
    LinkShaper to_target_;
    LinkShaper from_target_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace net
