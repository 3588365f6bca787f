"""Reads what a Windows program carries, from its bytes alone: the PE
headers that matter to a release, its sections, and its resources (the
icon group, the version information and the manifest)."""

import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24
RESOURCE_TABLE = 2


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, self.time_stamp, self.symbol_table, self.symbol_count,
         optional_size, _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a 64-bit program")
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        directories = optional + 112
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(struct.unpack_from("<I", data, optional + 108)[0])]
        self.sections = [self._section(optional + optional_size + 40 * i) for i in range(sections)]

    def _section(self, at):
        name, size, address, raw_size, raw_at = struct.unpack_from("<8sIIII", self.data, at)
        return name.rstrip(b"\0").decode("latin-1"), address, max(size, raw_size), raw_at

    def at_address(self, address):
        """The file offset of a virtual address."""
        for _, start, size, raw_at in self.sections:
            if start <= address < start + size:
                return raw_at + address - start
        raise ValueError(f"address {address:#x} is in no section")

    def resources(self):
        """{(type, name): data} of every resource, whatever its language."""
        address, size = self.directories[RESOURCE_TABLE]
        if not size:
            return {}
        found = {}
        root = self.at_address(address)
        for kind, names in self._entries(root, root):
            for name, languages in self._entries(root, names):
                for _, leaf in self._entries(root, languages):
                    data_address, data_size = struct.unpack_from("<II", self.data, leaf)
                    start = self.at_address(data_address)
                    found[(kind, name)] = self.data[start:start + data_size]
        return found

    def _entries(self, root, table):
        named, numbered = struct.unpack_from("<HH", self.data, table + 12)
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", self.data, table + 16 + 8 * i)
            yield key, root + (target & 0x7FFFFFFF)


def icon_group(data):
    """[(width, height, icon resource id)] of a group icon resource; 0 in
    the file stands for 256."""
    _, kind, count = struct.unpack_from("<HHH", data)
    if kind != 1:
        raise ValueError("not an icon group")
    entries = []
    for i in range(count):
        width, height, *_, icon_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        entries.append((width or 256, height or 256, icon_id))
    return entries


def ico_images(data):
    """{(width, height): image bytes} of an .ico file."""
    _, kind, count = struct.unpack_from("<HHH", data)
    if kind != 1:
        raise ValueError("not an icon file")
    images = {}
    for i in range(count):
        width, height, *_, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images[(width or 256, height or 256)] = data[offset:offset + size]
    return images


def version_info(data):
    """(file version, product version, {string name: value}) of a version
    resource: the versions as four numbers each."""
    key, value, children = _version_node(data, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError(f"version resource named {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", value)
    if signature != 0xFEEF04BD:
        raise ValueError("no fixed version information")
    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            for _, _, entries in tables:
                strings.update((entry, text) for entry, text, _ in entries)
    return _four(file_ms, file_ls), _four(product_ms, product_ls), strings


def _four(most, least):
    return most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF


def _version_node(data, at):
    """(key, value, children) of the node at `at`: text values as str."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = _aligned(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at:value_at + value_size]
    if is_text:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = _aligned(value_at + value_size)
    while child < end:
        children.append(_version_node(data, child))
        child = _aligned(child + struct.unpack_from("<H", data, child)[0])
    return key, value, children


def _aligned(offset):
    return (offset + 3) & ~3
