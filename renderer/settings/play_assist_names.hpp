/*
 * Gives the codec a table of names for each enumeration the play-assist files store. A table lists
 * strings and no enumerators, so a name's place in the list ties it to its value: the order must
 * follow the enumeration, and swapping two names would change what existing files mean. The
 * strings are stored text, so their spelling and case belong to the file format. A scale takes two
 * steps, first the bank, then the name in the table of that bank's type.
 */
#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/codec/field_codec.hpp"
#include "models/codec/name_table.hpp"

// The names under which the play-assist files keep the engines'
// enumerations and scales.
namespace vq::odr::codec {

template <>
struct enum_names<models::root_note> {
    // Semitones upwards from C, counted from 0 and spelled with sharps only, so B flat is `asharp`
    // at position 10.
    static constexpr name_list<12> names{"c", "csharp", "d", "dsharp", "e", "f",
                                         "fsharp", "g", "gsharp", "a", "asharp", "b"};
};

template <>
struct enum_names<models::scale_mode> {
    // `chord_set` is a mode here; which set is chosen is stored under a key of its own, with the
    // table further down.
    static constexpr name_list<3> names{"scale", "harmonizer", "chord_set"};
};

template <>
struct enum_names<models::mapping_mode> {
    static constexpr name_list<4> names{"guide", "mapped", "easy", "learn"};
};

template <>
struct enum_names<models::chromatic_chord> {
    // Some names return in other tables, such as `octave` among the diatonic chords. They do not
    // clash, because each table belongs to one enumeration type.
    static constexpr name_list<15> names{"octave",     "perfect_4",  "perfect_5",  "major",      "minor",
                                         "suspended_4", "major_7",   "minor_7",    "dominant_7", "dominant_9",
                                         "minor_7_b5", "diminished", "augmented",  "quartal",    "trichord"};
};

template <>
struct enum_names<models::diatonic_chord> {
    // Named by the scale degrees that sound together, so the actual intervals depend on the scale.
    static constexpr name_list<7> names{"octave",       "root_3rd",         "root_5th",    "root_3rd_5th",
                                        "root_4th_5th", "root_3rd_5th_7th", "root_4th_7th"};
};

template <>
struct enum_names<models::chord_set> {
    // Eight major sets at positions 0 to 7, then eight minor ones, so `minor_1` is position 8.
    // `major_7` is the seventh major set here, but a chord in the chromatic table.
    static constexpr name_list<16> names{"major_1", "major_2", "major_3", "major_4", "major_5", "major_6",
                                         "major_7", "major_8", "minor_1", "minor_2", "minor_3", "minor_4",
                                         "minor_5", "minor_6", "minor_7", "minor_8"};
};

template <>
struct enum_names<models::arpeggiator_mode> {
    static constexpr name_list<2> names{"arpeggiator", "note_repeat"};
};

template <>
struct enum_names<models::arpeggiator_rate> {
    // Ordered from longest to shortest, with dotted and triplet values sorted in by length. In
    // quarter notes the list starts 4, 3, 2.67, 2, 1.5, 1.33, 1: a whole triplet is two thirds of
    // 4 and so falls between the dotted half and the half.
    static constexpr name_list<22> names{"whole",
                                         "half_dotted",
                                         "whole_triplet",
                                         "half",
                                         "quarter_dotted",
                                         "half_triplet",
                                         "quarter",
                                         "eighth_dotted",
                                         "quarter_triplet",
                                         "eighth",
                                         "sixteenth_dotted",
                                         "eighth_triplet",
                                         "sixteenth",
                                         "thirtysecond_dotted",
                                         "sixteenth_triplet",
                                         "thirtysecond",
                                         "sixtyforth_dotted",
                                         "thirtysecond_triplet",
                                         "sixtyforth",
                                         "onehundredandtwentyeighth_dotted",
                                         "sixtyforth_triplet",
                                         "onehundredandtwentyeighth"};
};

template <>
struct enum_names<models::arpeggiator_type> {
    static constexpr name_list<5> names{"up", "down", "up_down", "order_played", "chord"};
};

template <>
struct enum_names<models::fluxplay_focus_kind> {
    static constexpr name_list<2> names{"arpeggiator", "scale"};
};

template <>
struct enum_names<models::play_assist_focus> {
    // One of these two names is the entire content of the global play-assist file.
    static constexpr name_list<2> names{"onboard", "external"};
};

// A scale: a map of one entry from the bank's name to the scale's name in
// that bank.
template <>
struct alternative_names<renderer::scale_selection> {
    // The banks stand in the same order as their tables below. An entry from `major` to `lydian`
    // picks bank 6 and then position 1 in the major table, counting from 0.
    static constexpr name_list<8> names{"main", "modes", "jazz", "world", "pentatonic", "modern", "major", "minor"};
};

template <>
struct enum_names<renderer::main_scale> {
    // `major` and `minor` are scales of the main bank here and also names of banks; the level in
    // the map tells them apart.
    static constexpr name_list<15> names{
        "chromatic", "major",   "minor",   "harmonicMinor", "pentatonicMaj",      "pentatonicMin",
        "blues",     "japanese", "freygish", "hungarianMinor", "arabic",          "altered",
        "wholeTone", "HalfWholeDiminished", "WholeHalfDiminished"};
};

template <>
struct enum_names<renderer::modes_scale> {
    // The first seven are the modes of the major scale in order of their starting degree, from
    // ionian on the first to locrian on the seventh.
    static constexpr name_list<15> names{"ionian",     "dorian",      "phrygian",   "lydian",     "mixolydian",
                                         "aeolian",    "locrian",     "ionianb2",   "dorianb5",   "harmPhrygian",
                                         "phrygianMaj", "lydianb3",   "majLocrian", "minLocrian", "supLocrian"};
};

template <>
struct enum_names<renderer::jazz_scale> {
    // `altered` is position 1 here but 11 in the main bank, so a scale's name means nothing
    // without its bank.
    static constexpr name_list<15> names{"lydianb7",   "altered",    "diminished", "mixob13",      "mixob9b13",
                                         "lydianb7b2", "bebop",      "wholeTn",    "bluesMa",      "bluesMi",
                                         "bluesCmb",   "lydianSharp5", "jazzMi",   "halfDim",      "Augmented"};
};

template <>
struct enum_names<renderer::world_scale> {
    // The numbers in the names count within a group and are not positions: `mEast1` is position
    // 11.
    static constexpr name_list<15> names{"hungMin", "hungMaj", "neapolitan", "spanish", "greek",
                                         "jewish1", "jewish2", "indian1",    "indian2", "indian3",
                                         "indian4", "mEast1",  "mEast2",     "mEast3",  "mEast4"};
};

template <>
struct enum_names<renderer::pentatonic_scale> {
    static constexpr name_list<15> names{"pentI",   "pentII",  "pentIII",    "pentIV",   "pentV",
                                         "hirajoshi", "insen", "kokinJoshi", "akebono",  "ryukuan",
                                         "abhogi",  "bhupkali", "hindolam",  "bhupalam", "amritavarshini"};
};

template <>
struct enum_names<renderer::modern_scale> {
    // `augmented` differs from the jazz bank's `Augmented` only in its first letter; each must
    // keep its own case.
    static constexpr name_list<15> names{"octatonic",  "acoustic",    "augmented",  "tritone",     "leadingWhTone",
                                         "enigmatic",  "scriabin",    "tcherepnin", "messiaenI",   "messiaenII",
                                         "messiaenIII", "messiaenIV", "messiaenV",  "messiaenVI",  "messiaenVII"};
};

template <>
struct enum_names<renderer::major_scale> {
    static constexpr name_list<15> names{"natural",    "lydian",      "mixolydian",    "majMin",     "harMaj",
                                         "dblMaj",     "neapolitanMaj", "majLocrian",  "bluesMajor", "bebopMajor",
                                         "hexa1",      "hexa2",       "penta1",        "penta2",     "penta3"};
};

template <>
struct enum_names<renderer::minor_scale> {
    // `natural` and the hexa and penta names also occur in the major bank, at the same positions;
    // the bank's type decides which scale is meant.
    static constexpr name_list<15> names{"natural",  "Dorian",        "Phrygian",   "minMaj",     "harMin",
                                         "dblMin",   "neapolitanMin", "minLocrian", "bluesMinor", "bebopMinor",
                                         "hexa1",    "hexa2",         "penta1",     "penta2",     "penta3"};
};

}  // namespace vq::odr::codec
