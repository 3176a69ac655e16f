#pragma once

// The parameter engine: one edit made on screen becomes one byte of the edit
// buffer, the controls that show it, and one NRPN on the wire; one change
// received from the instrument becomes one byte and the controls that show
// it, and nothing goes back.
//
// Every call is all or nothing: if a view, a pop-up or the output throws
// before anything reached the wire, the bytes are put back, the controls are
// shown from them again, nothing is sent, and the exception goes on to the
// caller. The messages of one call (a linked edit, a switch exclusion) leave
// together at its end, in their fixed order.
//
// Only known program bytes of the active model are touched: the sound
// parameters of its table and the sequencer steps 120..183. A send or a
// receive for any other index (a placeholder, the category, the name, an
// unmapped or out-of-range number) changes nothing and sends nothing.
namespace ModuleNew {

// The one entry for a change made in the program. source 99 opens the value
// pop-up chosen by Param first (value is then the control's maximum); any other
// source means the value is given. flag is kept for the callers' sake.
void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag = true);
void SendParamChangeDK(int source, int dataIndex, int Param, int nrpn, int value, bool flag = true);
void SendParamChangeKB(int source, int dataIndex, int Param, int nrpn, int value, bool flag = true);

// A change received from the instrument, by data index. The value is clamped
// to the parameter's range before it is stored or shown. Runs with GONOT held,
// so nothing it causes is sent back.
void GetParamChangeDK(int dataIndex, int value);
void GetParamChangeKB(int dataIndex, int value);
// The variant of the active model; any other model changes nothing.
void GetParamChange(int dataIndex, int value);

// Linked edits. Only dataIndex and value are read; the NRPN numbers come from
// the link tables. The send path calls them while the link switches are on.
void SYNC_OSC_DK(int dataIndex, int Param, int nrpn, int value, bool flag = true);
void SYNC_OSC_KB(int dataIndex, int Param, int nrpn, int value, bool flag = true);
void SYNC_ENV_DK(int dataIndex, int Param, int nrpn, int value, bool flag = true);
void SYNC_ENV_KB(int dataIndex, int Param, int nrpn, int value, bool flag = true);

}  // namespace ModuleNew
