/*
 * Keeps a fixed table of drawn text lines and finds them again by key. MakeKey builds the key that
 * Find and Keep take; Find answers null on a miss, and Keep then fills the entry with the smallest
 * lastUse. Both stamp the entry they touch from the shared m_Clock, which gives the order of use.
 */
#include "TextLines.h"

namespace d3dx {

// FNV-1a over the text and the rest of the key.
STextKey MakeKey(std::string_view bytes, bool wide, DWORD format, LONG roomWidth, LONG roomHeight) {
    const unsigned PRIME = 16777619u;
    unsigned hash = 2166136261u;
    // The cast stops sign extension: byte 0xE9 enters the hash as 233, whether char is signed or
    // not.
    for (char byte : bytes) hash = (hash ^ unsigned(static_cast<unsigned char>(byte))) * PRIME;
    for (DWORD value : {DWORD(wide), format, DWORD(roomWidth), DWORD(roomHeight)})
        hash = (hash ^ value) * PRIME;
    // The key only views the bytes, so they must outlive it; Keep makes the entry's own copy.
    return {bytes, wide, format, roomWidth, roomHeight, hash};
}

bool CTextLines::Matches(const SEntry& entry, const STextKey& key) {
    // An entry never filled has lastUse 0 and must not match an empty key. The text is compared
    // last, once all the cheaper fields agree.
    return entry.lastUse != 0 && entry.hash == key.hash && entry.wide == key.wide &&
           entry.format == key.format && entry.roomWidth == key.roomWidth &&
           entry.roomHeight == key.roomHeight && entry.bytes == key.bytes;
}

const STextLine* CTextLines::Find(const STextKey& key) {
    for (SEntry& entry : m_Entries)
        if (Matches(entry, key)) {
            entry.lastUse = ++m_Clock;
            return &entry.line;
        }
    return nullptr;
}

const STextLine* CTextLines::Keep(const STextKey& key, const STextLine& line) {
    SEntry* oldest = &m_Entries[0];
    for (SEntry& entry : m_Entries)
        if (entry.lastUse < oldest->lastUse) oldest = &entry;
    // Unused entries, at lastUse 0, are taken before any line is evicted. The old texture goes
    // before the assignment below overwrites its pointer.
    if (oldest->line.ownTexture) oldest->line.texture->Release();
    oldest->bytes.assign(key.bytes);
    oldest->wide = key.wide;
    oldest->format = key.format;
    oldest->roomWidth = key.roomWidth;
    oldest->roomHeight = key.roomHeight;
    oldest->hash = key.hash;
    oldest->lastUse = ++m_Clock;
    oldest->line = line;
    return &oldest->line;
}

void CTextLines::Clear() {
    for (SEntry& entry : m_Entries) {
        if (entry.line.ownTexture) entry.line.texture->Release();
        entry = SEntry();
    }
}

}  // namespace d3dx
