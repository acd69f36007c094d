#!/usr/bin/env python3
"""Writes a container file (and its part files) from a JSON description on
standard input:

  make_container.py OUT_PATH < description.json

The description, every key optional:

  {
    "metadata": [                      # leading metadata blocks, in order
      {"type": 1, "text": "Factory"},  # text block
      {"type": 2, "partsValue": 7, "partCount": 2},  # parts block
      {"type": 9, "payload": "xyz"},   # any type; the payload follows the block
      ...                              # "payloadSize" overrides the size field
    ],
    "tables": [                        # table blocks, back to back
      {
        "version": 0,                  # 1 selects 640-byte records, else 160
        "idMap": true,                 # an id map sorted by content id
        "items": [{"name": "a", "id": 17, "version": 3, "a": 0, "b": 0,
                   "data": "text" | "dataHex": "00ff"}],
        # overrides for broken files:
        "reserved": 1, "fill": 0, "marker": "...", "itemCount": N,
        "dataSize": N, "endOffset": N, "offsets": [N, ...], "idMapEntries": [[index, id], ...]
      }
    ],
    "tail": "raw text after the tables",
    "truncate": 200,                   # keeps only the first bytes of the stream
    "parts": [300, 200]                # sizes of the part files but the last;
                                       # the rest of the stream is the last part
  }

Part 0 is OUT_PATH, part n is "<stem>.part<n>" beside it.
"""

import json
import os
import struct
import sys

METADATA_MARKER = b"/\\ VQ FC MTD  /\\"
TABLE_MARKER = b"/\\ VQ FC TOC  /\\"
assert len(METADATA_MARKER) == 16 and len(TABLE_MARKER) == 16


def utf16(text, size):
    """UTF-16LE text in `size` bytes, zero-filled (a zero unit ends it)."""
    encoded = text.encode("utf-16-le")
    assert len(encoded) < size, "text too long for its field"
    return encoded + bytes(size - len(encoded))


def metadata_block(block):
    payload = block.get("payload", "").encode()
    raw = bytearray(256)
    raw[0:16] = METADATA_MARKER
    if "text" in block:
        raw[66:132] = utf16(block["text"], 66)
    struct.pack_into("<IIII", raw, 132, block["type"], block.get("partsValue", 0), 0, block.get("partCount", 0))
    struct.pack_into("<I", raw, 148, block.get("payloadSize", len(payload)))
    return bytes(raw) + payload


def item_data(item):
    if "dataHex" in item:
        return bytes.fromhex(item["dataHex"])
    return item.get("data", "").encode()


def table_block(table):
    version = table.get("version", 0)
    record_size = 640 if version == 1 else 160
    items = table.get("items", [])
    datas = [item_data(item) for item in items]
    offsets = table.get("offsets")
    if offsets is None:
        offsets, position = [], 0
        for data in datas:
            offsets.append(position)
            position += len(data)
    data_area = b"".join(datas)
    data_size = table.get("dataSize", len(data_area))
    id_map = table.get("idMap", False)

    start = bytearray(record_size)
    struct.pack_into("<II", start, 0, version, table.get("reserved", 0))
    start[8:16] = bytes([table.get("fill", 0xF0)]) * 8
    struct.pack_into("<IIQ", start, 16, table.get("itemCount", len(items)), 1 if id_map else 0, data_size)
    start[32:48] = table.get("marker", TABLE_MARKER.decode()).encode()

    mapping = b""
    if id_map:
        pairs = table.get("idMapEntries")
        if pairs is None:
            pairs = sorted(((index, item["id"]) for index, item in enumerate(items)), key=lambda pair: pair[1])
        mapping = b"".join(struct.pack("<II", index, content_id) for index, content_id in pairs)

    entries = b""
    for item, offset in zip(items, offsets):
        entry = bytearray(record_size)
        struct.pack_into("<QIIQQ", entry, 0, offset, item.get("id", 0), item.get("version", 0),
                         item.get("a", 0), item.get("b", 0))
        entry[32:] = utf16(item.get("name", ""), record_size - 32)
        entries += entry

    end = bytearray(record_size)
    struct.pack_into("<Q", end, 0, table.get("endOffset", data_size))
    return bytes(start) + mapping + entries + bytes(end) + data_area


def main():
    out_path = sys.argv[1]
    description = json.load(sys.stdin)
    part_sizes = description.get("parts", [])

    metadata = []
    for block in description.get("metadata", []):
        if block.get("type") == 2 and "partCount" not in block:
            block = dict(block, partCount=len(part_sizes) + 1)
        metadata.append(metadata_block(block))
    stream = b"".join(metadata)
    stream += b"".join(table_block(table) for table in description.get("tables", []))
    stream += description.get("tail", "").encode()
    if "truncate" in description:
        stream = stream[:description["truncate"]]

    directory, name = os.path.split(out_path)
    stem = os.path.splitext(name)[0]
    position = 0
    for index, size in enumerate(part_sizes + [len(stream)]):
        path = out_path if index == 0 else os.path.join(directory, f"{stem}.part{index}")
        with open(path, "wb") as part:
            part.write(stream[position:position + size])
        position += size


if __name__ == "__main__":
    main()
