#pragma once
#include <filesystem>
#include <string>

// The id that tells this machine from others whose host name, processor and
// count are the same (every virtual machine of one kind reads alike): 16 hex
// digits hashed from etc/machine-id under `root` ("/" for this machine), or
// from var/lib/dbus/machine-id where only that exists. "" when neither holds
// an id. The machine id itself stays private, as machine-id(5) asks: only a
// hash salted with the suite's name leaves the machine.
std::string machine_id(const std::filesystem::path& root);

// The hash machine_id gives for the text of a machine-id file; "" when the
// text is not 32 hex digits (and a line end).
std::string machine_id_hash(const std::string& machine_id_text);
