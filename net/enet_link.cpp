#include "net/enet_link.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/core/printable.h"

namespace net {

namespace {

// One datagram of `size` bytes to `to`, sent as it is, outside any ENet connection.
void send_datagram(ENetSocket through, const ENetAddress& to, const void* data, std::size_t size) {
    ENetBuffer b{};
    b.data = const_cast<void*>(data);
    b.dataLength = size;
    enet_socket_send(through, &to, &b, 1);
}

// The next datagram waiting at `from`, into `buffer`: its size, 0 or less when none is
// waiting; `sender` says where it came from.
int receive_datagram(ENetSocket from, ENetAddress& sender, void* buffer, std::size_t size) {
    ENetBuffer b{};
    b.data = buffer;
    b.dataLength = size;
    return enet_socket_receive(from, &sender, &b, 1);
}

// ENet is brought up once, for the whole program.
bool enet_ready(std::string* error) {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    if (!ready && error != nullptr) *error = "The network library could not be started.";
    return ready;
}

// A peer that has said nothing for this long may be replaced by one joining anew.
constexpr enet_uint32 ReplaceSilentPeerMs = 2000;
// The code a second player is turned away with.
constexpr enet_uint32 BusyCode = 1;

void set_peer_timeouts(ENetPeer* peer) {
    // ENet gives up on a silent peer between 4 and 8 seconds; the session waits longer on
    // its own and lets the player join again.
    enet_peer_timeout(peer, 0, 4000, 8000);
}

// The finder's question and the start of a host's answer. ENet's own datagrams never begin
// so: its header starts with a peer id and flags that are never these letters.
constexpr char Question[] = "Bulwark? who hosts";
constexpr char Answer[] = "Bulwark! hosting ";
constexpr std::size_t QuestionSize = sizeof(Question) - 1;
constexpr std::size_t AnswerSize = sizeof(Answer) - 1;
// The most of an answer listed: "level 12" or "a map of its own" is all a game says.
constexpr std::size_t MaxAnswerChars = 40;

// What each hosting ENet host answers; ENet's intercept callback is handed no user data.
std::mutex answers_mutex;
std::map<ENetHost*, std::string>& answers() {
    static std::map<ENetHost*, std::string> table;
    return table;
}

int ENET_CALLBACK answer_finders(ENetHost* host, ENetEvent*) {
    if (host->receivedDataLength != QuestionSize ||
        std::memcmp(host->receivedData, Question, QuestionSize) != 0)
        return 0;
    std::string words;
    {
        const std::lock_guard lock(answers_mutex);
        const auto it = answers().find(host);
        if (it == answers().end() || it->second.empty()) return 1;
        words = it->second;
    }
    const std::string reply = Answer + words;
    send_datagram(host->socket, host->receivedAddress, reply.data(), reply.size());
    return 1;
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<Address> parse_address(const std::string& text, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<Address> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    Address a;
    const auto colon = text.rfind(':');
    a.host = text.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = text.substr(colon + 1);
        char* end = nullptr;
        const long v = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || *end != '\0' || v < 1 || v > 65535)
            return fail("\"" + port + "\" is not a port: give a number from 1 to 65535.");
        a.port = static_cast<std::uint16_t>(v);
    }
    if (a.host.empty()) return fail("No address was given: type the host's address.");
    return a;
}

// ---- the link

EnetLink::EnetLink(ENetHost* host, bool hosting) : host_(host), hosting_(hosting) {}

std::unique_ptr<EnetLink> EnetLink::host(std::uint16_t port, std::string* error,
                                         const std::string& only) {
    if (!enet_ready(error)) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (!only.empty() && enet_address_set_host_ip(&address, only.c_str()) != 0) {
        if (error != nullptr) *error = "\"" + only + "\" is not an address of this machine.";
        return nullptr;
    }
    address.port = port;
    // Two peers: the one playing, and one joining anew while the first is going silent.
    ENetHost* host = enet_host_create(&address, 2, ChannelCount, 0, 0);
    if (host == nullptr) {
        if (error != nullptr)
            *error = "UDP port " + std::to_string(port) +
                     " cannot be used: another program may be using it.";
        return nullptr;
    }
    return std::unique_ptr<EnetLink>(new EnetLink(host, true));
}

std::unique_ptr<EnetLink> EnetLink::join(const Address& to, std::string* error) {
    if (!enet_ready(error)) return nullptr;
    ENetAddress address{};
    if (enet_address_set_host(&address, to.host.c_str()) != 0) {
        if (error != nullptr) *error = "The address \"" + to.host + "\" cannot be found.";
        return nullptr;
    }
    address.port = to.port;
    ENetHost* host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    if (host == nullptr) {
        if (error != nullptr) *error = "No network socket could be opened.";
        return nullptr;
    }
    auto link = std::unique_ptr<EnetLink>(new EnetLink(host, false));
    link->remote_host_ = address.host;
    link->remote_port_ = address.port;
    link->reconnect();
    if (link->peer_ == nullptr) {
        if (error != nullptr) *error = "The connection to " + to.host + " could not be started.";
        return nullptr;
    }
    return link;
}

EnetLink::~EnetLink() {
    if (peer_ != nullptr) enet_peer_reset(peer_);
    {
        const std::lock_guard lock(answers_mutex);
        answers().erase(host_);
    }
    enet_host_destroy(host_);
}

void EnetLink::set_answer(const std::string& words) {
    if (!hosting_) return;
    const std::lock_guard lock(answers_mutex);
    answers()[host_] = words;
    host_->intercept = answer_finders;
}

std::uint64_t EnetLink::bytes_sent() const {
    return host_->totalSentData;
}

std::uint64_t EnetLink::bytes_received() const {
    return host_->totalReceivedData;
}

void EnetLink::reconnect() {
    if (hosting_ || peer_ != nullptr) return;
    ENetAddress address{};
    address.host = remote_host_;
    address.port = remote_port_;
    peer_ = enet_host_connect(host_, &address, ChannelCount, 0);
    peer_connected_ = false;
    if (peer_ != nullptr) set_peer_timeouts(peer_);
}

void EnetLink::send(Channel channel, const Bytes& bytes) {
    if (!connected()) return;
    const enet_uint32 flags =
        channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) return;
    if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    enet_host_flush(host_);
}

void EnetLink::pump() {
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (hosting_ && peer_ != nullptr && e.peer != peer_) {
                    // A player joining again takes the place of one gone silent; else the
                    // game is taken.
                    const bool silent =
                        peer_connected_ &&
                        ENET_TIME_DIFFERENCE(enet_time_get(), peer_->lastReceiveTime) >
                            ReplaceSilentPeerMs;
                    if (!silent) {
                        enet_peer_disconnect_now(e.peer, BusyCode);
                        break;
                    }
                    enet_peer_reset(peer_);
                    in_.push_back({LinkEvent::Kind::Disconnected, Channel::Reliable, {}});
                }
                peer_ = e.peer;
                peer_connected_ = true;
                set_peer_timeouts(peer_);
                in_.push_back({LinkEvent::Kind::Connected, Channel::Reliable, {}});
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (e.peer == peer_ && e.channelID < ChannelCount)
                    in_.push_back({LinkEvent::Kind::Received, static_cast<Channel>(e.channelID),
                                   Bytes(e.packet->data, e.packet->data + e.packet->dataLength)});
                enet_packet_destroy(e.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (e.peer == peer_) {
                    peer_ = nullptr;
                    peer_connected_ = false;
                    in_.push_back({LinkEvent::Kind::Disconnected, Channel::Reliable, {}});
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

std::optional<LinkEvent> EnetLink::poll() {
    pump();
    if (in_.empty()) return std::nullopt;
    LinkEvent e = std::move(in_.front());
    in_.pop_front();
    return e;
}

void EnetLink::close() {
    if (peer_ == nullptr) return;
    // What was sent goes first, and the goodbye once the other end has it all: a goodbye that
    // came with the last messages would make its ENet drop them before they are handed up.
    enet_host_flush(host_);
    enet_peer_disconnect_later(peer_, 0);
    const double until = steady_seconds() + 0.3;
    ENetEvent e;
    while (steady_seconds() < until && enet_host_service(host_, &e, 10) >= 0) {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == peer_) break;
    }
    if (peer_ != nullptr) enet_peer_reset(peer_);
    peer_ = nullptr;
    peer_connected_ = false;
}

std::uint16_t EnetLink::port() const {
    // ENet keeps the address it was asked for: port 0 until the socket is asked.
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) != 0) return host_->address.port;
    return bound.port;
}

double EnetLink::round_trip_ms() const {
    return peer_ != nullptr ? static_cast<double>(peer_->roundTripTime) : 0;
}

// ---- finding hosts

namespace {

// One IPv4 address of this machine, as text, with its network's broadcast address (empty for
// a network that has none, as loopback).
struct Ipv4Interface {
    std::string address;
    std::string broadcast;
    bool loopback = false;
};

std::string ipv4_text(const sockaddr* a) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a);
    return inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr ? text : "";
}

std::vector<Ipv4Interface> ipv4_interfaces() {
    std::vector<Ipv4Interface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        Ipv4Interface one;
        one.address = ipv4_text(i->ifa_addr);
        if (one.address.empty()) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        one.loopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
        if ((i->ifa_flags & IFF_BROADCAST) != 0 && i->ifa_broadaddr != nullptr)
            one.broadcast = ipv4_text(i->ifa_broadaddr);
        out.push_back(std::move(one));
    }
    freeifaddrs(list);
    return out;
}

}  // namespace

std::vector<Address> HostFinder::broadcast(std::uint16_t port) {
    // The all-ones address reaches only the network of the default route (and none on a
    // machine without one), so each network this machine is on is asked at its own
    // broadcast address too.
    std::vector<Address> out{{"255.255.255.255", port}};
    for (const Ipv4Interface& i : ipv4_interfaces()) {
        const Address a{i.broadcast, port};
        if (!i.broadcast.empty() && std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(a);
    }
    return out;
}

std::unique_ptr<HostFinder> HostFinder::start(std::vector<Address> ask, std::string* error) {
    if (!enet_ready(error)) return nullptr;
    const ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) {
        if (error != nullptr) *error = "No network socket could be opened.";
        return nullptr;
    }
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    any.port = 0;
    enet_socket_bind(s, &any);
    auto finder = std::unique_ptr<HostFinder>(new HostFinder(s, std::move(ask)));
    finder->ask();
    return finder;
}

HostFinder::HostFinder(int socket, std::vector<Address> ask)
    : socket_(socket), ask_(std::move(ask)) {}

HostFinder::~HostFinder() {
    enet_socket_destroy(socket_);
}

void HostFinder::ask() {
    for (const Address& a : ask_) {
        ENetAddress to{};
        if (enet_address_set_host_ip(&to, a.host.c_str()) != 0 &&
            enet_address_set_host(&to, a.host.c_str()) != 0)
            continue;
        to.port = a.port;
        send_datagram(socket_, to, Question, QuestionSize);
    }
}

const std::vector<FoundHost>& HostFinder::poll() {
    enet_uint8 buffer[512];
    while (true) {
        ENetAddress from{};
        const int n = receive_datagram(socket_, from, buffer, sizeof buffer);
        if (n <= 0) break;
        const auto size = static_cast<std::size_t>(n);
        if (size < AnswerSize || std::memcmp(buffer, Answer, AnswerSize) != 0) continue;
        char ip[64] = {};
        enet_address_get_host_ip(&from, ip, sizeof ip);
        // Any machine of the network may answer: its words are listed as text, and short.
        FoundHost host{
            {ip, from.port},
            platform::printable(std::string_view(reinterpret_cast<const char*>(buffer) + AnswerSize,
                                                 size - AnswerSize),
                                MaxAnswerChars)};
        const auto same = [&host](const FoundHost& h) {
            return h.address.host == host.address.host && h.address.port == host.address.port;
        };
        if (std::none_of(found_.begin(), found_.end(), same)) found_.push_back(std::move(host));
    }
    return found_;
}

std::vector<std::string> own_addresses() {
    std::vector<std::string> out;
    for (const Ipv4Interface& i : ipv4_interfaces())
        if (!i.loopback) out.push_back(i.address);
    return out;
}

// ---- the relay

ShapedRelay::ShapedRelay(int front, int back, std::uint32_t target_host, std::uint16_t target_port,
                         std::uint16_t port, LinkProfile to_target, LinkProfile from_target,
                         std::uint64_t seed)
    : front_(front),
      back_(back),
      target_host_(target_host),
      target_port_(target_port),
      port_(port),
      to_target_(to_target, seed * 2 + 1),
      from_target_(from_target, seed * 2 + 2) {
    thread_ = std::thread([this] { run(); });
}

std::unique_ptr<ShapedRelay> ShapedRelay::start(std::uint16_t port, const Address& target,
                                                LinkProfile to_target, LinkProfile from_target,
                                                std::uint64_t seed, std::string* error) {
    if (!enet_ready(error)) return nullptr;
    const auto fail = [error](const std::string& why) -> std::unique_ptr<ShapedRelay> {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    ENetAddress to{};
    if (enet_address_set_host(&to, target.host.c_str()) != 0)
        return fail("The address \"" + target.host + "\" cannot be found.");
    to.port = target.port;
    const auto open = [](ENetAddress at) {
        ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (s == ENET_SOCKET_NULL) return s;
        enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
        if (enet_socket_bind(s, &at) != 0) {
            enet_socket_destroy(s);
            return ENET_SOCKET_NULL;
        }
        return s;
    };
    ENetAddress front_at{};
    enet_address_set_host_ip(&front_at, "127.0.0.1");
    front_at.port = port;
    ENetAddress back_at{};
    enet_address_set_host_ip(&back_at, "127.0.0.1");
    back_at.port = 0;
    const ENetSocket front = open(front_at);
    if (front == ENET_SOCKET_NULL) return fail("The relay's port cannot be used.");
    const ENetSocket back = open(back_at);
    if (back == ENET_SOCKET_NULL) {
        enet_socket_destroy(front);
        return fail("The relay cannot open a socket.");
    }
    ENetAddress bound{};
    enet_socket_get_address(front, &bound);
    return std::unique_ptr<ShapedRelay>(
        new ShapedRelay(front, back, to.host, to.port, bound.port, to_target, from_target, seed));
}

ShapedRelay::~ShapedRelay() {
    stop_ = true;
    thread_.join();
    enet_socket_destroy(front_);
    enet_socket_destroy(back_);
}

LinkShaper::Counts ShapedRelay::counts(bool to_target) const {
    const std::lock_guard lock(mutex_);
    return to_target ? to_target_.counts() : from_target_.counts();
}

void ShapedRelay::run() {
    ENetAddress client{};
    bool have_client = false;
    ENetAddress target{};
    target.host = target_host_;
    target.port = target_port_;
    enet_uint8 buffer[ENET_PROTOCOL_MAXIMUM_MTU];
    const auto receive_all = [&](ENetSocket from, LinkShaper& into, bool from_client) {
        while (true) {
            ENetAddress sender{};
            const int n = receive_datagram(from, sender, buffer, sizeof buffer);
            if (n <= 0) return;
            if (from_client) {
                client = sender;
                have_client = true;
            }
            const std::lock_guard lock(mutex_);
            into.push(Bytes(buffer, buffer + n), steady_seconds());
        }
    };
    const auto send_due = [&](ENetSocket through, LinkShaper& from, const ENetAddress& to) {
        while (true) {
            std::optional<Bytes> bytes;
            {
                const std::lock_guard lock(mutex_);
                bytes = from.pop_due(steady_seconds());
            }
            if (!bytes) return;
            send_datagram(through, to, bytes->data(), bytes->size());
        }
    };
    while (!stop_) {
        ENetSocketSet read;
        ENET_SOCKETSET_EMPTY(read);
        ENET_SOCKETSET_ADD(read, front_);
        ENET_SOCKETSET_ADD(read, back_);
        const ENetSocket highest = front_ > back_ ? front_ : back_;
        enet_socketset_select(highest, &read, nullptr, 1);
        receive_all(front_, to_target_, true);
        receive_all(back_, from_target_, false);
        send_due(back_, to_target_, target);
        if (have_client) send_due(front_, from_target_, client);
    }
}

}  // namespace net
