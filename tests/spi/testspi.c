/* A test image plug-in of a trivial format, "VTI1": the magic, a 16-bit
   width and height (little-endian), then RGB triples, top row first; found
   at offset 0 or behind a 128-byte header. "VTIF" files make GetPicture
   report a fault, "VTI2" files an unknown format.
   The archive build reads "VTA1" files: a 16-bit member count, then per
   member its path and name (NUL-terminated), a 32-bit size and the bytes. */
#include "platform/SusieAbi.h"

#include <stdio.h>

#define EXPORT __attribute__((visibility("default")))

/* Gives 1 once all wanted bytes are copied and 0 otherwise. With 1 in the low three flag bits, buf
   is the data and len its size; otherwise buf is a path and len the place in that file where the
   data begins, so a len of 128 skips a 128-byte header. */
static int readAt(const char *buf, int32_t len, unsigned flag, unsigned char *out, long want, long at)
{
    if ((flag & 7) == 1) {
        if (at + want > len)
            return 0;
        memcpy(out, buf + at, (size_t)want);
        return 1;
    }
    FILE *f = fopen(buf, "rb");
    if (!f)
        return 0;
    int ok = fseek(f, len + at, SEEK_SET) == 0 && fread(out, 1, (size_t)want, f) == (size_t)want;
    fclose(f);
    return ok;
}

/* Cuts the text to buflen - 1 bytes to leave room for the NUL: "00IN" into 3 bytes becomes "00"
   and gives 2. buflen must be at least 1. */
static int copyText(char *buf, int buflen, const char *text)
{
    int n = (int)strlen(text);
    if (n >= buflen)
        n = buflen - 1;
    memcpy(buf, text, (size_t)n);
    buf[n] = 0;
    return n;
}

EXPORT int GetPluginInfo(int infono, char *buf, int buflen)
{
    static const char *const info[] = {"00IN", "Vantor test plug-in", "*.vti", "Vantor test image", "*.vt2;*.vt3;",
                                       "Vantor test images"};
#ifdef VARIANT_TESTARC
    static const char *const arc[] = {"00AM", "Vantor test archive plug-in", "*.vta", "Vantor test archive"};
    if (infono >= 0 && infono < 4)
        return copyText(buf, buflen, arc[infono]);
    return 0;
#else
    if (infono >= 0 && infono < 6)
        return copyText(buf, buflen, info[infono]);
    return 0;
#endif
}

EXPORT int IsSupported(const char *filename, const void *head)
{
    const unsigned char *h = (const unsigned char *)head;
    (void)filename;
#ifdef VARIANT_TESTARC
    return memcmp(h, "VTA1", 4) == 0;
#else
    /* Also looks behind a 128-byte header, so head must point to at least 131 bytes. */
    return memcmp(h, "VTI", 3) == 0 || memcmp(h + 128, "VTI", 3) == 0;
#endif
}

#if defined(VARIANT_TESTIMG)

/* Fails on fewer than 8 bytes. The fourth letter is not compared, so "VTIF" and "VTI2" pass here
   and in GetPictureInfo; GetPicture tells them apart. */
static int header(const char *buf, int32_t len, unsigned flag, unsigned char h[8])
{
    return readAt(buf, len, flag, h, 8, 0) && memcmp(h, "VTI", 3) == 0;
}

EXPORT int GetPictureInfo(const char *buf, int32_t len, unsigned int flag, SusiePictureInfo *info)
{
    unsigned char h[8];
    if (!header(buf, len, flag, h))
        return 2;
    memset(info, 0, sizeof *info);
    info->width = h[4] | h[5] << 8;
    info->height = h[6] | h[7] << 8;
    info->colorDepth = 24;
    return 0;
}

EXPORT int GetPicture(const char *buf, int32_t len, unsigned int flag, void **hInfo, void **hBits,
                      SusieProgress progress, intptr_t user)
{
    unsigned char h[8];
    if (!header(buf, len, flag, h))
        return 2;
    if (h[3] == 'F')
        return 255;
    if (h[3] != '1')
        return 2;
    const int w = h[4] | h[5] << 8, ht = h[6] | h[7] << 8;
    if (w <= 0 || ht <= 0)
        return 3;
    /* Rows are padded to whole 32-bit words: a width of 3 takes 72 bits, rounded up to 96, so 12
       bytes with 3 of padding. */
    const long rb = ((24L * w + 31) & ~31L) / 8;
    unsigned char *rgb = malloc((size_t)w * ht * 3);
    if (!rgb)
        return 4;
    if (!readAt(buf, len, flag, rgb, (long)w * ht * 3, 8)) {
        free(rgb);
        return 3;
    }
    void *ib = susie_block_alloc(40), *bb = susie_block_alloc((uint64_t)rb * ht);
    unsigned char *bi = susie_block_data(ib), *bits = susie_block_data(bb);
    bi[0] = 40;
    memcpy(bi + 4, &(int32_t){w}, 4);
    memcpy(bi + 8, &(int32_t){ht}, 4);
    bi[12] = 1;
    bi[14] = 24;
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *s = rgb + ((long)y * w + x) * 3;
            /* The bitmap holds its bottom row first, so source row 0 lands in row ht - 1; the next
               line turns RGB into BGR. */
            unsigned char *d = bits + (long)(ht - 1 - y) * rb + x * 3;
            d[0] = s[2], d[1] = s[1], d[2] = s[0];
        }
    free(rgb);
    if (progress)
        progress(1, 1, user);
    *hInfo = ib;
    *hBits = bb;
    return 0;
}

EXPORT int GetPreview(const char *buf, int32_t len, unsigned int flag, void **hInfo, void **hBits,
                      SusieProgress progress, intptr_t user)
{
    (void)buf, (void)len, (void)flag, (void)hInfo, (void)hBits, (void)progress, (void)user;
    return -1;
}

EXPORT int ConfigurationDlg(void *parent, int fnc)
{
    (void)parent;
    return fnc == 1 ? 7 : -1;
}

#elif defined(VARIANT_TESTARC)

/* Walks the members; fills up to max records, returns the count (-1 when damaged). */
static int members(const char *buf, int32_t len, unsigned flag, SusieFileInfo *rec, int max)
{
    unsigned char h[6];
    if (!readAt(buf, len, flag, h, 6, 0) || memcmp(h, "VTA1", 4) != 0)
        return -1;
    const int n = h[4] | h[5] << 8;
    long at = 6;
    for (int i = 0; i < n; ++i) {
        char text[2][200];
        for (int t = 0; t < 2; ++t) {
            int k = 0;
            unsigned char c = 1;
            while (c) {
                /* Reads up to and including the NUL, which is stored too. A text may have 198
                   characters; a longer one counts as damage. */
                if (!readAt(buf, len, flag, &c, 1, at++) || k >= 199)
                    return -1;
                text[t][k++] = (char)c;
            }
        }
        unsigned char s[4];
        if (!readAt(buf, len, flag, s, 4, at))
            return -1;
        at += 4;
        const uint32_t size = s[0] | s[1] << 8 | s[2] << 16 | (uint32_t)s[3] << 24;
        /* Members past max are still walked, so the result can exceed the number of records filled
           and callers must bound their loops by both. */
        if (i < max) {
            memset(&rec[i], 0, sizeof rec[i]);
            memcpy(rec[i].method, "store", 5);
            /* Counted from the archive's start: with an empty path and the name "a", the first
               member's bytes begin at 6 + 1 + 2 + 4 = 13. GetFile finds a member by this number. */
            rec[i].position = (uint32_t)at;
            rec[i].compsize = rec[i].filesize = size;
            strcpy(rec[i].path, text[0]);
            strcpy(rec[i].filename, text[1]);
        }
        at += size;
    }
    return n;
}

EXPORT int GetArchiveInfo(const char *buf, int32_t len, unsigned int flag, void **hInfo)
{
    /* This walk counts, with max 0 so that rec is not touched; the second one fills. The block has
       one record more than there are members, which the second walk leaves alone. */
    const int n = members(buf, len, flag, NULL, 0);
    if (n < 0)
        return 2;
    void *b = susie_block_alloc(sizeof(SusieFileInfo) * (uint64_t)(n + 1));
    members(buf, len, flag, (SusieFileInfo *)susie_block_data(b), n);
    *hInfo = b;
    return 0;
}

EXPORT int GetFileInfo(const char *buf, int32_t len, const char *filename, unsigned int flag, SusieFileInfo *info)
{
    SusieFileInfo rec[16];
    const int n = members(buf, len, flag, rec, 16);
    /* Names are compared without case and paths ignored, so the first of two equal names wins. A
       damaged archive's -1 skips the loop and ends in 8. */
    for (int i = 0; i < n && i < 16; ++i)
        if (strcasecmp(rec[i].filename, filename) == 0) {
            *info = rec[i];
            return 0;
        }
    return 8;
}

EXPORT int GetFile(const char *src, int32_t len, char *dest, unsigned int flag, SusieProgress progress, intptr_t user)
{
    (void)progress, (void)user;
    SusieFileInfo rec[16];
    /* Memory sources are the member's own bytes; file sources name the member by its position. */
    if ((flag & 7) == 1) {
        void *b = susie_block_alloc((uint64_t)len);
        memcpy(susie_block_data(b), src, (size_t)len);
        /* Bits 8 to 10 choose the destination. With 1 there, dest is the address of a pointer that
           receives the block, not a buffer for the bytes: flag 0x101 means memory to memory, 0x100
           file to memory. */
        if ((flag >> 8 & 7) == 1) {
            *(void **)dest = b;
            return 0;
        }
        free(b);
        return -1;
    }
    /* Here len is a member's position, not the archive's offset, so the walk starts at 0. */
    const int n = members(src, 0, 0, rec, 16);
    for (int i = 0; i < n && i < 16; ++i)
        if ((int32_t)rec[i].position == len) {
            void *b = susie_block_alloc(rec[i].filesize);
            readAt(src, 0, 0, susie_block_data(b), (long)rec[i].filesize, len);
            if ((flag >> 8 & 7) == 1) {
                *(void **)dest = b;
                return 0;
            }
            free(b);
            return -1;
        }
    return 8;
}

#else /* VARIANT_TESTBAD: neither an image nor an archive plug-in */

/* GetPluginInfo and IsSupported branch on VARIANT_TESTARC alone, so this build still names itself
   "00IN" and accepts "VTI" files although it exports no GetPicture. */
EXPORT int GetArchiveInfo(const char *buf, int32_t len, unsigned int flag, void **hInfo)
{
    (void)buf, (void)len, (void)flag, (void)hInfo;
    return -1;
}

#endif
