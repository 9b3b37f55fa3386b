#pragma once
// The flag word of every one- and two-byte x86 opcode, as the length decoder
// reads them, and the bits that make up a flag word. The table stands in the
// header so that the decoder can derive its first-byte table from it while it
// compiles. The few opcodes whose flags the byte behind them completes follow
// the table.
#include <cstdint>

// Displacement bytes, found from the ModRM byte while decoding.
constexpr uint32_t FlagDisplacement8 = 0x00000001;
constexpr uint32_t FlagDisplacement16 = 0x00000002;
constexpr uint32_t FlagDisplacement32 = 0x00000004;
// Prefixes.
constexpr uint32_t FlagLockPrefix = 0x00000008;
constexpr uint32_t FlagAddressSizePrefix = 0x00000010;
constexpr uint32_t FlagOperandSizePrefix = 0x00000020;
constexpr uint32_t FlagRepeatPrefix = 0x00000040;
constexpr uint32_t FlagSegmentPrefix = 0x00000080;
// Immediate bytes of a fixed size.
constexpr uint32_t FlagImmediate8 = 0x00000100;
constexpr uint32_t FlagImmediate16 = 0x00000200;
constexpr uint32_t FlagImmediate32 = 0x00000400;
constexpr uint32_t FlagSib = 0x00000800;
// A displacement of the current address size follows the opcode (no ModRM).
constexpr uint32_t FlagAddressSizeDisplacement = 0x00001000;
// An immediate of the current operand size follows.
constexpr uint32_t FlagOperandSizeImmediate = 0x00002000;
constexpr uint32_t FlagModRM = 0x00004000;
// Privileged, obsolete or stack-pointer-changing: never moved into a trampoline.
constexpr uint32_t FlagUnusual = 0x00008000;
constexpr uint32_t FlagEscape = 0x00010000;
// The target is relative to the instruction's own address: never moved.
constexpr uint32_t FlagRelativeBranch = 0x00020000;
// A return or a jump: what stands behind it may be another function's code.
constexpr uint32_t FlagEndsFlow = 0x00040000;

constexpr uint32_t FlagPrefixMask = 0x000000F8;
// Only in the second half: a two-byte opcode that the decoder does not know.
constexpr uint32_t FlagInvalid = 0xFFFFFFFF;

// The table: one flag word per opcode byte, first for the byte that starts an
// instruction, then for the byte behind the escape 0x0F. Each row names the
// instruction as an opcode map does (Eb, Gv, Iz, Jb ...), so that a reader can
// hold the table against the manual line by line.
namespace opcode_flags_table {

constexpr uint32_t None = 0;
constexpr uint32_t ModRM = FlagModRM;
constexpr uint32_t Ib = FlagImmediate8;
constexpr uint32_t Iw = FlagImmediate16;
constexpr uint32_t Iz = FlagOperandSizeImmediate;
constexpr uint32_t Moffs = FlagAddressSizeDisplacement;
constexpr uint32_t Odd = FlagUnusual;
constexpr uint32_t Escape = FlagEscape;
constexpr uint32_t Rel = FlagRelativeBranch;
constexpr uint32_t End = FlagEndsFlow;
constexpr uint32_t Lock = FlagLockPrefix;
constexpr uint32_t AddressSize = FlagAddressSizePrefix;
constexpr uint32_t OperandSize = FlagOperandSizePrefix;
constexpr uint32_t Repeat = FlagRepeatPrefix;
constexpr uint32_t Segment = FlagSegmentPrefix;
constexpr uint32_t Bad = FlagInvalid;

inline constexpr uint32_t Words[512] = {
    // First byte of an instruction. Rows marked Odd are never moved into a
    // trampoline: segment overrides other than FS, segment-register pushes and
    // pops, BCD arithmetic, port I/O, interrupts, the flags and stack-pointer
    // shuffles, and a few byte forms that compiled code hardly ever opens a
    // function with.
    /* 00 */ ModRM,                         // ADD Eb, Gb
    /* 01 */ ModRM,                         // ADD Ev, Gv
    /* 02 */ ModRM,                         // ADD Gb, Eb
    /* 03 */ ModRM,                         // ADD Gv, Ev
    /* 04 */ Ib,                            // ADD AL, Ib
    /* 05 */ Iz,                            // ADD eAX, Iz
    /* 06 */ Odd,                           // PUSH ES
    /* 07 */ Odd,                           // POP ES
    /* 08 */ ModRM,                         // OR Eb, Gb
    /* 09 */ ModRM,                         // OR Ev, Gv
    /* 0A */ ModRM,                         // OR Gb, Eb
    /* 0B */ ModRM,                         // OR Gv, Ev
    /* 0C */ Ib,                            // OR AL, Ib
    /* 0D */ Iz,                            // OR eAX, Iz
    /* 0E */ Odd,                           // PUSH CS
    /* 0F */ Escape,                        // two-byte opcodes
    /* 10 */ Odd | ModRM,                   // ADC Eb, Gb
    /* 11 */ ModRM,                         // ADC Ev, Gv
    /* 12 */ Odd | ModRM,                   // ADC Gb, Eb
    /* 13 */ ModRM,                         // ADC Gv, Ev
    /* 14 */ Odd | Ib,                      // ADC AL, Ib
    /* 15 */ Odd | Iz,                      // ADC eAX, Iz
    /* 16 */ Odd,                           // PUSH SS
    /* 17 */ Odd,                           // POP SS
    /* 18 */ Odd | ModRM,                   // SBB Eb, Gb
    /* 19 */ ModRM,                         // SBB Ev, Gv
    /* 1A */ ModRM,                         // SBB Gb, Eb
    /* 1B */ ModRM,                         // SBB Gv, Ev
    /* 1C */ Odd | Ib,                      // SBB AL, Ib
    /* 1D */ Odd | Iz,                      // SBB eAX, Iz
    /* 1E */ Odd,                           // PUSH DS
    /* 1F */ Odd,                           // POP DS
    /* 20 */ ModRM,                         // AND Eb, Gb
    /* 21 */ ModRM,                         // AND Ev, Gv
    /* 22 */ ModRM,                         // AND Gb, Eb
    /* 23 */ ModRM,                         // AND Gv, Ev
    /* 24 */ Ib,                            // AND AL, Ib
    /* 25 */ Iz,                            // AND eAX, Iz
    /* 26 */ Odd | Segment,                 // ES: prefix
    /* 27 */ Odd,                           // DAA
    /* 28 */ ModRM,                         // SUB Eb, Gb
    /* 29 */ ModRM,                         // SUB Ev, Gv
    /* 2A */ ModRM,                         // SUB Gb, Eb
    /* 2B */ ModRM,                         // SUB Gv, Ev
    /* 2C */ Ib,                            // SUB AL, Ib
    /* 2D */ Iz,                            // SUB eAX, Iz
    /* 2E */ Odd | Segment,                 // CS: prefix
    /* 2F */ Odd,                           // DAS
    /* 30 */ ModRM,                         // XOR Eb, Gb
    /* 31 */ ModRM,                         // XOR Ev, Gv
    /* 32 */ ModRM,                         // XOR Gb, Eb
    /* 33 */ ModRM,                         // XOR Gv, Ev
    /* 34 */ Ib,                            // XOR AL, Ib
    /* 35 */ Iz,                            // XOR eAX, Iz
    /* 36 */ Odd | Segment,                 // SS: prefix
    /* 37 */ Odd,                           // AAA
    /* 38 */ ModRM,                         // CMP Eb, Gb
    /* 39 */ ModRM,                         // CMP Ev, Gv
    /* 3A */ ModRM,                         // CMP Gb, Eb
    /* 3B */ ModRM,                         // CMP Gv, Ev
    /* 3C */ Ib,                            // CMP AL, Ib
    /* 3D */ Iz,                            // CMP eAX, Iz
    /* 3E */ Odd | Segment,                 // DS: prefix
    /* 3F */ Odd,                           // AAS
    /* 40 */ None,                          // INC eAX
    /* 41 */ None,                          // INC eCX
    /* 42 */ None,                          // INC eDX
    /* 43 */ None,                          // INC eBX
    /* 44 */ Odd,                           // INC eSP
    /* 45 */ None,                          // INC eBP
    /* 46 */ None,                          // INC eSI
    /* 47 */ None,                          // INC eDI
    /* 48 */ None,                          // DEC eAX
    /* 49 */ None,                          // DEC eCX
    /* 4A */ None,                          // DEC eDX
    /* 4B */ None,                          // DEC eBX
    /* 4C */ Odd,                           // DEC eSP
    /* 4D */ None,                          // DEC eBP
    /* 4E */ None,                          // DEC eSI
    /* 4F */ None,                          // DEC eDI
    /* 50 */ None,                          // PUSH eAX
    /* 51 */ None,                          // PUSH eCX
    /* 52 */ None,                          // PUSH eDX
    /* 53 */ None,                          // PUSH eBX
    /* 54 */ None,                          // PUSH eSP
    /* 55 */ None,                          // PUSH eBP
    /* 56 */ None,                          // PUSH eSI
    /* 57 */ None,                          // PUSH eDI
    /* 58 */ None,                          // POP eAX
    /* 59 */ None,                          // POP eCX
    /* 5A */ None,                          // POP eDX
    /* 5B */ None,                          // POP eBX
    /* 5C */ Odd,                           // POP eSP
    /* 5D */ None,                          // POP eBP
    /* 5E */ None,                          // POP eSI
    /* 5F */ None,                          // POP eDI
    /* 60 */ Odd,                           // PUSHA
    /* 61 */ Odd,                           // POPA
    /* 62 */ Odd | ModRM,                   // BOUND Gv, Ma
    /* 63 */ Odd | ModRM,                   // ARPL Ew, Gw
    /* 64 */ Segment,                       // FS: prefix
    /* 65 */ Odd | Segment,                 // GS: prefix
    /* 66 */ OperandSize,                   // operand-size prefix
    /* 67 */ AddressSize,                   // address-size prefix
    /* 68 */ Iz,                            // PUSH Iz
    /* 69 */ ModRM | Iz,                    // IMUL Gv, Ev, Iz
    /* 6A */ Ib,                            // PUSH Ib
    /* 6B */ ModRM | Ib,                    // IMUL Gv, Ev, Ib
    /* 6C */ Odd,                           // INSB
    /* 6D */ Odd,                           // INSD
    /* 6E */ Odd,                           // OUTSB
    /* 6F */ Odd,                           // OUTSD
    /* 70 */ Odd | Rel | Ib,                // JO Jb
    /* 71 */ Odd | Rel | Ib,                // JNO Jb
    /* 72 */ Rel | Ib,                      // JB Jb
    /* 73 */ Rel | Ib,                      // JAE Jb
    /* 74 */ Rel | Ib,                      // JE Jb
    /* 75 */ Rel | Ib,                      // JNE Jb
    /* 76 */ Rel | Ib,                      // JBE Jb
    /* 77 */ Rel | Ib,                      // JA Jb
    /* 78 */ Rel | Ib,                      // JS Jb
    /* 79 */ Rel | Ib,                      // JNS Jb
    /* 7A */ Odd | Rel | Ib,                // JP Jb
    /* 7B */ Odd | Rel | Ib,                // JNP Jb
    /* 7C */ Rel | Ib,                      // JL Jb
    /* 7D */ Rel | Ib,                      // JGE Jb
    /* 7E */ Rel | Ib,                      // JLE Jb
    /* 7F */ Rel | Ib,                      // JG Jb
    /* 80 */ ModRM | Ib,                    // group 1 Eb, Ib
    /* 81 */ ModRM | Iz,                    // group 1 Ev, Iz
    /* 82 */ Odd | ModRM | Ib,              // group 1 Eb, Ib (alias of 80)
    /* 83 */ ModRM | Ib,                    // group 1 Ev, Ib
    /* 84 */ ModRM,                         // TEST Eb, Gb
    /* 85 */ ModRM,                         // TEST Ev, Gv
    /* 86 */ ModRM,                         // XCHG Eb, Gb
    /* 87 */ ModRM,                         // XCHG Ev, Gv
    /* 88 */ ModRM,                         // MOV Eb, Gb
    /* 89 */ ModRM,                         // MOV Ev, Gv
    /* 8A */ ModRM,                         // MOV Gb, Eb
    /* 8B */ ModRM,                         // MOV Gv, Ev
    /* 8C */ Odd | ModRM,                   // MOV Ev, Sw
    /* 8D */ ModRM,                         // LEA Gv, M
    /* 8E */ Odd | ModRM,                   // MOV Sw, Ew
    /* 8F */ ModRM,                         // POP Ev
    /* 90 */ None,                          // NOP
    /* 91 */ None,                          // XCHG eCX, eAX
    /* 92 */ None,                          // XCHG eDX, eAX
    /* 93 */ Odd,                           // XCHG eBX, eAX
    /* 94 */ Odd,                           // XCHG eSP, eAX
    /* 95 */ Odd,                           // XCHG eBP, eAX
    /* 96 */ Odd,                           // XCHG eSI, eAX
    /* 97 */ Odd,                           // XCHG eDI, eAX
    /* 98 */ Odd,                           // CWDE
    /* 99 */ None,                          // CDQ
    /* 9A */ Odd | Iz | Iw,                 // CALL Ap (far)
    /* 9B */ None,                          // WAIT
    /* 9C */ Odd,                           // PUSHFD
    /* 9D */ Odd,                           // POPFD
    /* 9E */ Odd,                           // SAHF
    /* 9F */ Odd,                           // LAHF
    /* A0 */ Moffs,                         // MOV AL, Ob
    /* A1 */ Moffs,                         // MOV eAX, Ov
    /* A2 */ Moffs,                         // MOV Ob, AL
    /* A3 */ Moffs,                         // MOV Ov, eAX
    /* A4 */ None,                          // MOVSB
    /* A5 */ None,                          // MOVSD
    /* A6 */ None,                          // CMPSB
    /* A7 */ None,                          // CMPSD
    /* A8 */ Ib,                            // TEST AL, Ib
    /* A9 */ Iz,                            // TEST eAX, Iz
    /* AA */ None,                          // STOSB
    /* AB */ None,                          // STOSD
    /* AC */ None,                          // LODSB
    /* AD */ Odd,                           // LODSD
    /* AE */ None,                          // SCASB
    /* AF */ Odd,                           // SCASD
    /* B0 */ Ib,                            // MOV AL, Ib
    /* B1 */ Ib,                            // MOV CL, Ib
    /* B2 */ Ib,                            // MOV DL, Ib
    /* B3 */ Ib,                            // MOV BL, Ib
    /* B4 */ Ib,                            // MOV AH, Ib
    /* B5 */ Ib,                            // MOV CH, Ib
    /* B6 */ Odd | Ib,                      // MOV DH, Ib
    /* B7 */ Odd | Ib,                      // MOV BH, Ib
    /* B8 */ Iz,                            // MOV eAX, Iv
    /* B9 */ Iz,                            // MOV eCX, Iv
    /* BA */ Iz,                            // MOV eDX, Iv
    /* BB */ Iz,                            // MOV eBX, Iv
    /* BC */ Odd | Iz,                      // MOV eSP, Iv
    /* BD */ Iz,                            // MOV eBP, Iv
    /* BE */ Iz,                            // MOV eSI, Iv
    /* BF */ Iz,                            // MOV eDI, Iv
    /* C0 */ ModRM | Ib,                    // group 2 Eb, Ib
    /* C1 */ ModRM | Ib,                    // group 2 Ev, Ib
    /* C2 */ End | Iw,                      // RET Iw
    /* C3 */ End,                           // RET
    /* C4 */ Odd | ModRM,                   // LES Gv, Mp
    /* C5 */ Odd | ModRM,                   // LDS Gv, Mp
    /* C6 */ ModRM | Ib,                    // MOV Eb, Ib
    /* C7 */ ModRM | Iz,                    // MOV Ev, Iz
    /* C8 */ Iw | Ib,                       // ENTER Iw, Ib
    /* C9 */ None,                          // LEAVE
    /* CA */ End | Odd | Iw,                // RETF Iw
    /* CB */ End | Odd,                     // RETF
    /* CC */ Odd,                           // INT3
    /* CD */ Odd,                           // INT Ib (immediate sized while decoding)
    /* CE */ Odd,                           // INTO
    /* CF */ End | Odd,                     // IRETD
    /* D0 */ ModRM,                         // group 2 Eb, 1
    /* D1 */ ModRM,                         // group 2 Ev, 1
    /* D2 */ ModRM,                         // group 2 Eb, CL
    /* D3 */ ModRM,                         // group 2 Ev, CL
    /* D4 */ Odd | Ib,                      // AAM Ib
    /* D5 */ Odd | Ib,                      // AAD Ib
    /* D6 */ Odd,                           // SALC
    /* D7 */ Odd,                           // XLATB
    /* D8 */ ModRM,                         // x87 escape 0
    /* D9 */ ModRM,                         // x87 escape 1
    /* DA */ ModRM,                         // x87 escape 2
    /* DB */ ModRM,                         // x87 escape 3
    /* DC */ ModRM,                         // x87 escape 4
    /* DD */ ModRM,                         // x87 escape 5
    /* DE */ ModRM,                         // x87 escape 6
    /* DF */ ModRM,                         // x87 escape 7
    /* E0 */ Odd | Rel | Ib,                // LOOPNE Jb
    /* E1 */ Odd | Rel | Ib,                // LOOPE Jb
    /* E2 */ Rel | Ib,                      // LOOP Jb
    /* E3 */ Rel | Ib,                      // JECXZ Jb
    /* E4 */ Odd | Ib,                      // IN AL, Ib
    /* E5 */ Odd | Ib,                      // IN eAX, Ib
    /* E6 */ Odd | Ib,                      // OUT Ib, AL
    /* E7 */ Odd | Ib,                      // OUT Ib, eAX
    /* E8 */ Rel | Iz,                      // CALL Jz
    /* E9 */ End | Rel | Iz,                // JMP Jz
    /* EA */ Odd | Iz | Iw,                 // JMP Ap (far)
    /* EB */ End | Rel | Ib,                // JMP Jb
    /* EC */ Odd,                           // IN AL, DX
    /* ED */ Odd,                           // IN eAX, DX
    /* EE */ Odd,                           // OUT DX, AL
    /* EF */ Odd,                           // OUT DX, eAX
    /* F0 */ Odd | Lock,                    // LOCK prefix
    /* F1 */ Odd,                           // INT1
    /* F2 */ Repeat,                        // REPNE prefix
    /* F3 */ Repeat,                        // REP prefix
    /* F4 */ Odd,                           // HLT
    /* F5 */ Odd,                           // CMC
    /* F6 */ ModRM,                         // group 3 Eb (TEST takes an Ib)
    /* F7 */ ModRM,                         // group 3 Ev (TEST takes an Iz)
    /* F8 */ None,                          // CLC
    /* F9 */ None,                          // STC
    /* FA */ Odd,                           // CLI
    /* FB */ Odd,                           // STI
    /* FC */ None,                          // CLD
    /* FD */ None,                          // STD
    /* FE */ ModRM,                         // group 4 INC/DEC Eb
    /* FF */ ModRM,                         // group 5 INC/DEC/CALL/JMP/PUSH Ev

    // Second byte behind 0x0F. Everything from 0F 0C to 0F 7F (the conditional
    // moves, MMX and SSE) is left undecoded on purpose: an entry that starts
    // with one of them is not moved.
    /* 0F 00 */ ModRM,                      // group 6
    /* 0F 01 */ ModRM,                      // group 7
    /* 0F 02 */ ModRM,                      // LAR Gv, Ew
    /* 0F 03 */ ModRM,                      // LSL Gv, Ew
    /* 0F 04 */ Bad,                        // reserved
    /* 0F 05 */ Bad,                        // SYSCALL
    /* 0F 06 */ None,                       // CLTS
    /* 0F 07 */ Bad,                        // SYSRET
    /* 0F 08 */ None,                       // INVD
    /* 0F 09 */ None,                       // WBINVD
    /* 0F 0A */ None,                       // reserved
    /* 0F 0B */ None,                       // UD2
    /* 0F 0C-0F */ Bad, Bad, Bad, Bad,
    /* 0F 10-1F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 20-2F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 30-3F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 40-4F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 50-5F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 60-6F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 70-7F */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F 80 */ Rel | Iz,                   // JO Jz
    /* 0F 81 */ Rel | Iz,                   // JNO Jz
    /* 0F 82 */ Rel | Iz,                   // JB Jz
    /* 0F 83 */ Rel | Iz,                   // JAE Jz
    /* 0F 84 */ Rel | Iz,                   // JE Jz
    /* 0F 85 */ Rel | Iz,                   // JNE Jz
    /* 0F 86 */ Rel | Iz,                   // JBE Jz
    /* 0F 87 */ Rel | Iz,                   // JA Jz
    /* 0F 88 */ Rel | Iz,                   // JS Jz
    /* 0F 89 */ Rel | Iz,                   // JNS Jz
    /* 0F 8A */ Rel | Iz,                   // JP Jz
    /* 0F 8B */ Rel | Iz,                   // JNP Jz
    /* 0F 8C */ Rel | Iz,                   // JL Jz
    /* 0F 8D */ Rel | Iz,                   // JGE Jz
    /* 0F 8E */ Rel | Iz,                   // JLE Jz
    /* 0F 8F */ Rel | Iz,                   // JG Jz
    /* 0F 90 */ ModRM,                      // SETO Eb
    /* 0F 91 */ ModRM,                      // SETNO Eb
    /* 0F 92 */ ModRM,                      // SETB Eb
    /* 0F 93 */ ModRM,                      // SETAE Eb
    /* 0F 94 */ ModRM,                      // SETE Eb
    /* 0F 95 */ ModRM,                      // SETNE Eb
    /* 0F 96 */ ModRM,                      // SETBE Eb
    /* 0F 97 */ ModRM,                      // SETA Eb
    /* 0F 98 */ ModRM,                      // SETS Eb
    /* 0F 99 */ ModRM,                      // SETNS Eb
    /* 0F 9A */ ModRM,                      // SETP Eb
    /* 0F 9B */ ModRM,                      // SETNP Eb
    /* 0F 9C */ ModRM,                      // SETL Eb
    /* 0F 9D */ ModRM,                      // SETGE Eb
    /* 0F 9E */ ModRM,                      // SETLE Eb
    /* 0F 9F */ ModRM,                      // SETG Eb
    /* 0F A0 */ None,                       // PUSH FS
    /* 0F A1 */ None,                       // POP FS
    /* 0F A2 */ None,                       // CPUID
    /* 0F A3 */ ModRM,                      // BT Ev, Gv
    /* 0F A4 */ ModRM | Ib,                 // SHLD Ev, Gv, Ib
    /* 0F A5 */ ModRM,                      // SHLD Ev, Gv, CL
    /* 0F A6 */ Bad,                        // reserved
    /* 0F A7 */ Bad,                        // reserved
    /* 0F A8 */ None,                       // PUSH GS
    /* 0F A9 */ None,                       // POP GS
    /* 0F AA */ None,                       // RSM
    /* 0F AB */ ModRM,                      // BTS Ev, Gv
    /* 0F AC */ ModRM | Ib,                 // SHRD Ev, Gv, Ib
    /* 0F AD */ ModRM,                      // SHRD Ev, Gv, CL
    /* 0F AE */ Bad,                        // group 15
    /* 0F AF */ ModRM,                      // IMUL Gv, Ev
    /* 0F B0 */ ModRM,                      // CMPXCHG Eb, Gb
    /* 0F B1 */ ModRM,                      // CMPXCHG Ev, Gv
    /* 0F B2 */ ModRM,                      // LSS Gv, Mp
    /* 0F B3 */ ModRM,                      // BTR Ev, Gv
    /* 0F B4 */ ModRM,                      // LFS Gv, Mp
    /* 0F B5 */ ModRM,                      // LGS Gv, Mp
    /* 0F B6 */ ModRM,                      // MOVZX Gv, Eb
    /* 0F B7 */ ModRM,                      // MOVZX Gv, Ew
    /* 0F B8 */ Bad,                        // JMPE / POPCNT
    /* 0F B9 */ Bad,                        // group 10
    /* 0F BA */ ModRM | Ib,                 // group 8 Ev, Ib
    /* 0F BB */ ModRM,                      // BTC Ev, Gv
    /* 0F BC */ ModRM,                      // BSF Gv, Ev
    /* 0F BD */ ModRM,                      // BSR Gv, Ev
    /* 0F BE */ ModRM,                      // MOVSX Gv, Eb
    /* 0F BF */ ModRM,                      // MOVSX Gv, Ew
    /* 0F C0 */ ModRM,                      // XADD Eb, Gb
    /* 0F C1 */ ModRM,                      // XADD Ev, Gv
    /* 0F C2-C7 */ Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F C8 */ None,                       // BSWAP EAX
    /* 0F C9 */ None,                       // BSWAP ECX
    /* 0F CA */ None,                       // BSWAP EDX
    /* 0F CB */ None,                       // BSWAP EBX
    /* 0F CC */ None,                       // BSWAP ESP
    /* 0F CD */ None,                       // BSWAP EBP
    /* 0F CE */ None,                       // BSWAP ESI
    /* 0F CF */ None,                       // BSWAP EDI
    /* 0F D0-DF */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F E0-EF */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
    /* 0F F0-FF */ Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad,
};

}  // namespace opcode_flags_table

// Words 0 to 255 for the first byte of an instruction, 256 to 511 for the byte
// that follows the escape byte 0x0F.
inline constexpr const uint32_t (&OpcodeFlags)[512] = opcode_flags_table::Words;

// The opcodes whose flags depend on the byte behind them: the ModRM byte, or
// the number of an INT. When that byte's bits under mask equal value, the
// opcode's word gains matched, otherwise unmatched. Both paths of the decoder
// and its fast tables are made from this list and from nothing else.
struct NextByteRule {
    uint8_t opcode;
    uint8_t mask;
    uint8_t value;
    uint32_t matched;
    uint32_t unmatched;
};

inline constexpr NextByteRule NextByteRules[] = {
    // TEST Eb, Ib is the one form of group 3 with an immediate (reg field 0).
    {0xF6, 0x38, 0x00, FlagImmediate8, 0},
    // TEST Ev, Iz likewise.
    {0xF7, 0x38, 0x00, FlagOperandSizeImmediate, 0},
    // INT 20 carries a 4-byte service number, its 0x20 included; any other
    // INT a 1-byte number.
    {0xCD, 0xFF, 0x20, FlagImmediate32, FlagImmediate8},
    // JMP Ev (reg field 4): an indirect jump ends the flow as a direct one does.
    {0xFF, 0x38, 0x20, FlagEndsFlow, 0},
};
