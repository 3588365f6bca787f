/*
 * Packs rectangles into one square texture in rows: a place goes at the right end of an open row
 * of fitting height, or else starts a new row under the last one.
 */
#include "LineAtlas.h"

namespace d3dx {

bool CLineAtlas::Place(IDirect3DDevice8* device, LONG width, LONG height, POINT* at) {
    if (!Fits(width, height)) return false;
    if (!m_pTexture && FAILED(device->CreateTexture(SIDE, SIDE, 1, 0, D3DFMT_A8R8G8B8,
                                                    D3DPOOL_MANAGED, &m_pTexture)))
        return false;
    SRow* row = RowFor(width, height);
    if (!row) return false;
    *at = {row->used, row->top};
    row->used += width + GAP;
    return true;
}

// A row the line fits, of its height or a little more, or a new one below.
CLineAtlas::SRow* CLineAtlas::RowFor(LONG width, LONG height) {
    for (int i = 0; i < m_RowCount; ++i) {
        SRow& row = m_Rows[i];
        if (row.height >= height && row.height - height < HEIGHT_STEP &&
            row.used + width + GAP <= SIDE)
            return &row;
    }
    const LONG top =
        m_RowCount == 0 ? 0 : m_Rows[m_RowCount - 1].top + m_Rows[m_RowCount - 1].height + GAP;
    // Rounds up to a multiple of HEIGHT_STEP: a height of 17 gives (17 + 3) / 4 * 4 = 20, and that
    // row then takes heights 17 to 20.
    const LONG rowHeight = (height + HEIGHT_STEP - 1) / HEIGHT_STEP * HEIGHT_STEP;
    if (m_RowCount == MAX_ROWS || top + rowHeight > SIDE) return nullptr;
    m_Rows[m_RowCount] = {top, rowHeight, 0};
    return &m_Rows[m_RowCount++];
}

void CLineAtlas::Release() {
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    // The rows describe places in the texture just let go, so they must go with it.
    m_RowCount = 0;
}

}  // namespace d3dx
