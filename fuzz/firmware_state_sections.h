/*
 * Included before every source of the coprocessor firmware and its simulator
 * in the fuzz build: their variables go to sections of their own, so that a
 * fuzz target can keep the state of a started firmware and bring it back for
 * each input (see firmware_snapshot.h). The names are no C identifiers, so
 * AddressSanitizer still guards the variables.
 */
#pragma clang section bss = ".vq_firmware.bss" data = ".vq_firmware.data"
