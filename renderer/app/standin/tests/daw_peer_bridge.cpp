#include "app/application/renderer_application.hpp"
#include "app/main/renderer_main.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/input_reports.hpp"
#include "app/testing/midi_peer.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_environment.hpp"
#include "board/files/application_data_paths.hpp"
#include "qml/screen/pages.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QSocketNotifier>
#include <QTimer>

#include <fmt/format.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

// The renderer as vq-tarn-standin starts it, with a program on the computer
// on the DAW group behind a pipe, for a MIDI library that reads and writes
// MIDI 1.0 bytes. A test program, not part of the renderer.
//
// Lines on standard input:
//   midi <hex bytes>    one whole MIDI 1.0 message from the computer
//                       (answer "sent", or "error ..." when the simulator
//                       refused it or the bytes are no message)
//   press <button>      the coprocessor's button of that number pressed and
//                       released (answer "pressed")
//   report page|tracks|chain|focus|tempo
//                       the page shown ("page mixer"), the mixer page's track
//                       names as a JSON array ("tracks [...]"), the names of
//                       the DAW's plug-in chain on the display buttons, every
//                       level in order, as a JSON array ("chain [...]"), the
//                       focused client ("focus genericdaw") or the play
//                       engines' tempo ("tempo 120")
// The end of standard input ends the program. On standard output, besides the
// answers: "ready" once the renderer's MIDI thread runs, then
// "midi <hex bytes>" for each MIDI 1.0 message the keyboard sent on the
// group, in order. The renderer's own output goes to standard error.
namespace {

using vq::odr::renderer::RendererApplication;
namespace testing = vq::odr::renderer::testing;

constexpr std::uint8_t daw_group = 1;

class protocol_output {
public:
    explicit protocol_output(int fd) : file_(::fdopen(fd, "w")) {}

    void line(const std::string& text)
    {
        const std::scoped_lock lock(mutex_);
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }

private:
    std::mutex mutex_;
    std::FILE* file_;
};

std::string hex(const testing::midi1_message& message)
{
    std::string text;
    for (const std::uint8_t byte : message) {
        text += fmt::format("{}{:02X}", text.empty() ? "" : " ", byte);
    }
    return text;
}

std::optional<testing::midi1_message> bytes_of(const std::string& text)
{
    testing::midi1_message bytes;
    std::string digits;
    for (const char c : text) {
        if (c != ' ') {
            digits += c;
        }
    }
    if (digits.empty() || digits.size() % 2 != 0) {
        return std::nullopt;
    }
    for (std::size_t place = 0; place < digits.size(); place += 2) {
        const std::string pair = digits.substr(place, 2);
        char* end = nullptr;
        const unsigned long value = std::strtoul(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

class daw_peer_bridge {
public:
    daw_peer_bridge(vq::odr::renderer::standin::simulated_board& board, protocol_output& out)
        : board_(&board), out_(&out), peer_(board, daw_group)
    {
    }

    void start(RendererApplication& application)
    {
        application_ = &application;
        input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &application);
        QObject::connect(input_, &QSocketNotifier::activated, [this] { read_input(); });
        auto* poll = new QTimer(&application);
        QObject::connect(poll, &QTimer::timeout, [this] { relay_output(); });
        poll->start(5);
    }

private:
    void read_input()
    {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input_->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending_.append(buffer, static_cast<std::size_t>(count));
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            run(line);
        }
    }

    void run(const std::string& line)
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (command == "midi") {
            const auto message = bytes_of(rest);
            out_->line(message && peer_.send_midi1(*message) ? "sent" : "error not sent: " + rest);
        } else if (command == "press") {
            const unsigned button = static_cast<unsigned>(std::strtoul(rest.c_str(), nullptr, 10));
            const bool pressed = board_->coprocessor().send_hid_report(testing::held_buttons_report({button})) &&
                                 board_->coprocessor().send_hid_report(testing::held_buttons_report({}));
            out_->line(pressed ? "pressed" : "error not pressed");
        } else if (command == "report") {
            report(rest);
        } else {
            out_->line("error unknown command: " + line);
        }
    }

    void report(const std::string& what)
    {
        auto& display = application_->displayRenderer().deviceDisplayModel();
        if (what == "page") {
            const char* key = QMetaEnum::fromType<vq::odr::renderer::Pages::Type>().valueToKey(display.activePage());
            out_->line(fmt::format("page {}", key != nullptr ? key : "unknown"));
        } else if (what == "tracks") {
            QJsonArray names;
            for (int channel = 0; channel < vq::odr::renderer::MixerModel::channel_count; ++channel) {
                names.append(display.mixerModel()->channel(channel)->name());
            }
            out_->line("tracks " + QJsonDocument(names).toJson(QJsonDocument::Compact).toStdString());
        } else if (what == "chain") {
            QJsonArray names;
            for (const auto& entry : display.pluginChain()->dawChain()) {
                names.append(QString::fromStdString(entry.name));
            }
            out_->line("chain " + QJsonDocument(names).toJson(QJsonDocument::Compact).toStdString());
        } else if (what == "focus") {
            application_->dispatchOnEventThread([this] {
                const auto client = application_->clientManager().focusedClient();
                out_->line("focus " + (client ? std::string(client->value().view()) : std::string()));
            });
        } else if (what == "tempo") {
            application_->dispatchOnEventThread([this] {
                out_->line(fmt::format("tempo {}", application_->fluxplayEngineModel().data().midi_configuration.tempo));
            });
        } else {
            out_->line("error unknown report: " + what);
        }
    }

    void relay_output()
    {
        if (!ready_) {
            ready_ = testing::thread_exists("MIDI");
            if (ready_) {
                out_->line("ready");
            }
            return;
        }
        const auto messages = peer_.received();
        for (; relayed_ < messages.size(); ++relayed_) {
            out_->line("midi " + hex(messages[relayed_]));
        }
    }

    vq::odr::renderer::standin::simulated_board* board_;
    protocol_output* out_;
    testing::midi_peer peer_;
    RendererApplication* application_ = nullptr;
    QSocketNotifier* input_ = nullptr;
    std::string pending_;
    bool ready_ = false;
    std::size_t relayed_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // The protocol keeps the original standard output; the renderer's logs
    // go to standard error.
    static protocol_output out(::dup(STDOUT_FILENO));
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QUICK_BACKEND", "software", 0);

    static vq::os::testing::board_environment board;
    vq::odr::renderer::standin::write_board_files();
    // A board that has met an agent before: no welcome page takes the focus.
    std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
    static vq::odr::renderer::standin::simulated_board simulated;
    daw_peer_bridge bridge(simulated, out);
    return vq::odr::renderer::runRenderer(argc, argv,
                                          [&bridge](RendererApplication& application) { bridge.start(application); });
}
