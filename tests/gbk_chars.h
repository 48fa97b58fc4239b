// GBK bytes of the characters the hand-made test tables use, as string
// literals so that they join with other literals: ZHONG GUO is "中国".
#pragma once

#define XUE_T "\x8C\x57"     // 學
#define SHI_T "\x95\x72"     // 時
#define IDSPACE "\xA1\xA1"   // (ideographic space)
#define LENTIC_L "\xA1\xBE"  // 【
#define LENTIC_R "\xA1\xBF"  // 】
#define COMMA "\xA3\xAC"     // ，
#define A_3 "\xA8\xA3"       // ǎ
#define A_4 "\xA8\xA4"       // à
#define E_2 "\xA8\xA6"       // é
#define I_2 "\xA8\xAA"       // í
#define ALPHA "\xA8\xBB"     // ɑ
#define BPMF_M "\xA8\xC7"    // ㄇ
#define BPMF_H "\xA8\xCF"    // ㄏ
#define BPMF_ZH "\xA8\xD3"   // ㄓ
#define BPMF_AO "\xA8\xE0"   // ㄠ
#define BPMF_EN "\xA8\xE3"   // ㄣ
#define BPMF_ENG "\xA8\xE5"  // ㄥ
#define BPMF_U "\xA8\xE8"    // ㄨ
#define AI "\xB0\xAE"        // 爱
#define AN "\xB0\xB2"        // 安
#define BA "\xB0\xCB"        // 八
#define BEI "\xB1\xB1"       // 北
#define BU "\xB2\xBB"        // 不
#define DA "\xB4\xF3"        // 大
#define DE "\xB5\xC4"        // 的
#define DUI "\xB6\xD4"       // 对
#define GE "\xB8\xF6"        // 个
#define GUO "\xB9\xFA"       // 国
#define HAO "\xBA\xC3"       // 好
#define JIA "\xBC\xD2"       // 家
#define JIE "\xBD\xE7"       // 界
#define JING "\xBE\xA9"      // 京
#define JIU "\xBE\xC6"       // 酒
#define KAN "\xBF\xB4"       // 看
#define LV "\xC2\xCC"        // 绿
#define MEI "\xC3\xC0"       // 美
#define MEN "\xC3\xC7"       // 们
#define MIN "\xC3\xF1"       // 民
#define NI "\xC4\xE3"        // 你
#define QI "\xC6\xDF"        // 七
#define REN "\xC8\xCB"       // 人
#define SHENG "\xC9\xFA"     // 生
#define SHI4 "\xCA\xC0"      // 世
#define SHI "\xCA\xC7"       // 是
#define TIAN "\xCC\xEC"      // 天
#define WEN "\xCE\xC4"       // 文
#define WO "\xCE\xD2"        // 我
#define XUE "\xD1\xA7"       // 学
#define YI "\xD2\xBB"        // 一
#define SHUO "\xD5\x66"      // 說
#define LEAD "\xD6"          // a lead byte, alone or with the byte after it
#define ZHONG "\xD6\xD0"     // 中
#define ZHE "\xDF\x40"       // 這
#define MEN_T "\xE9\x54"     // 門
