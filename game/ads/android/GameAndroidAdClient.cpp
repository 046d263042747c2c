/*
 * Connects the game to a Java ad helper through JNI. Outgoing requests go through Query or Call,
 * which look up the helper's method by name and turn Java exceptions into log lines. Incoming
 * callbacks reach FromPlatform on whatever thread Java uses, find their bridge through an address
 * stored in the listener object, and go to Receive. Receive raises them at once on the game's
 * thread and otherwise queues them until DispatchCallbacks runs there. SetUp must have succeeded
 * before a request can reach Java.
 */
#include "game/ads/android/GameAndroidAdClient.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/core/Log.h"

namespace parapet {

namespace {

constexpr const char* kListenerInterface = "com/game/vantabridge/GameAdListener";
constexpr const char* kHelperClass = "com/game/vantabridge/GameAdHelper";
constexpr const char* kListenerClass = "org/parapet/ads/AdListenerBridge";

using Callback = GameAndroidAdClient::Callback;

// Indexed by the Callback value, so the order must follow that enum, as must the event table in
// Raise.
constexpr const char* kCallbackNames[] = {
    "onRewardedVideoAdLoaded", "onRewardedVideoAdShow", "onRewardedVideoAdClosed", "onReward",
    "onInterAdShow",           "onInterAdClose",        "onVideoAdShow",           "onVideoAdClose",
    "onBannerAdShow",
};

// The listener object's field that holds its bridge's address (0 once the bridge is gone).
jfieldID peerField = nullptr;

std::string ToString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // Null here means the VM could not provide the characters; the text then counts as empty.
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// A Java text made from `text` (NUL-terminated copy: a view need not be).
jstring ToJava(JNIEnv* env, std::string_view text) {
    return env->NewStringUTF(std::string(text).c_str());
}

// toString() or getMessage() of a caught throwable; "" if it has none or that call fails too.
std::string ThrowableText(JNIEnv* env, jthrowable thrown, const char* method) {
    // The original exception must be cleared before this call, because JNI forbids most calls
    // while one is pending. A failed lookup or call raises a new one, which is cleared below.
    jclass cls = env->GetObjectClass(thrown);
    jmethodID m = cls ? env->GetMethodID(cls, method, "()Ljava/lang/String;") : nullptr;
    jstring text = m ? static_cast<jstring>(env->CallObjectMethod(thrown, m)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return ToString(env, text);
}

// Java passes only the text, so each callback gets its own instance of this function with its
// Callback value fixed at compile time.
template <Callback C>
void JNICALL FromPlatform(JNIEnv* env, jobject self, jstring param) {
    const jlong peer = env->GetLongField(self, peerField);
    if (peer == 0) return;  // the bridge is gone; the platform still holds its listener
    reinterpret_cast<GameAndroidAdClient*>(static_cast<intptr_t>(peer))
        ->Receive(C, ToString(env, param));
}

// Pairs each native method of the Java listener with its function. The signature means one String
// in and nothing returned. The casts are there for jni.h headers that declare these fields as
// plain char pointers.
JNINativeMethod NativeMethods[] = {
    {const_cast<char*>("onRewardedVideoAdLoaded"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onRewardedVideoAdLoaded>)},
    {const_cast<char*>("onRewardedVideoAdShow"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onRewardedVideoAdShow>)},
    {const_cast<char*>("onRewardedVideoAdClosed"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onRewardedVideoAdClosed>)},
    {const_cast<char*>("onReward"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onReward>)},
    {const_cast<char*>("onInterAdShow"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onInterAdShow>)},
    {const_cast<char*>("onInterAdClose"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onInterAdClose>)},
    {const_cast<char*>("onVideoAdShow"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onVideoAdShow>)},
    {const_cast<char*>("onVideoAdClose"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onVideoAdClose>)},
    {const_cast<char*>("onBannerAdShow"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&FromPlatform<Callback::onBannerAdShow>)},
};

// Local references made in a call are let go when it ends: the game's thread never returns to
// Java, so they would otherwise pile up until the VM's table overflows.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success. The 16 is the room asked for, not a limit on
    // references.
    explicit LocalFrame(JNIEnv* e) : env(e), pushed(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame() {
        // Popping without a successful push would release a frame belonging to the caller.
        if (pushed) env->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    // Must stay declared before pushed: members are initialised in declaration order, and pushed
    // is computed through env.
    JNIEnv* env;
    bool pushed;
};

}  // namespace

// The constructing thread is recorded as the game's thread, so build the bridge on the thread that
// will call DispatchCallbacks.
GameAndroidAdClient::GameAndroidAdClient(JavaVM* javaVm)
    : vm(javaVm), gameThread(std::this_thread::get_id()) {
    JNIEnv* env = Env();
    if (!env) {
        Log::Error(TAG, " : set-up :  error.no Java thread");
        return;
    }
    LocalFrame frame(env);
    // A failed set-up still leaves a usable object: without gameAdHelper, queries answer false and
    // calls only log an error.
    if (!SetUp(env)) Caught(env, "set-up", false);
}

// Order matters: the native methods and peerField are ready before the listener exists, and the
// listener before the helper that receives it, so a callback arriving right after the helper is
// made finds everything in place. On failure a Java exception may be left pending for the
// constructor to report.
bool GameAndroidAdClient::SetUp(JNIEnv* env) {
    // The platform's listener interface first: without it there is no ad service to talk to.
    if (!env->FindClass(kListenerInterface)) return false;
    jclass listenerClass = env->FindClass(kListenerClass);
    if (!listenerClass) return false;
    if (env->RegisterNatives(listenerClass, NativeMethods, std::size(NativeMethods)) != 0)
        return false;
    peerField = env->GetFieldID(listenerClass, "nativePeer", "J");
    jmethodID makeListener =
        peerField ? env->GetMethodID(listenerClass, "<init>", "(J)V") : nullptr;
    if (!makeListener) return false;
    // The Java object stores this bridge's raw address, so the bridge must stay at that address
    // until its destructor sets the field to zero.
    jobject made = env->NewObject(listenerClass, makeListener,
                                  static_cast<jlong>(reinterpret_cast<intptr_t>(this)));
    if (!made) return false;
    // A local reference would end with the constructor's frame; the global one lasts until the
    // destructor deletes it.
    listener = env->NewGlobalRef(made);

    jclass helperClass = env->FindClass(kHelperClass);
    if (!helperClass) return false;
    jmethodID makeHelper =
        env->GetMethodID(helperClass, "<init>", "(Lcom/game/vantabridge/GameAdListener;)V");
    if (!makeHelper) return false;
    jobject helper = env->NewObject(helperClass, makeHelper, listener);
    if (!helper) return false;
    gameAdHelper = env->NewGlobalRef(helper);
    return true;
}

GameAndroidAdClient::~GameAndroidAdClient() {
    // Callbacks not yet dispatched are freed without being raised. The exchange reads the next
    // pointer and moves p on before the old node is deleted.
    for (Pending* p = pending.exchange(nullptr); p;) delete std::exchange(p, p->next);
    JNIEnv* env = Env();
    if (!env) return;
    if (listener) {
        // The Java side can keep the listener after our reference is gone, so the address is
        // zeroed while we can still reach the object.
        env->SetLongField(listener, peerField, 0);
        env->DeleteGlobalRef(listener);
    }
    if (gameAdHelper) env->DeleteGlobalRef(gameAdHelper);
}

void GameAndroidAdClient::InstallFor(JavaVM* javaVm) {
    IGameAdClient::Install(std::make_unique<GameAndroidAdClient>(javaVm));
}

// A JNIEnv belongs to one thread, so it is fetched for each use instead of being stored. A thread
// the VM does not know yet is attached here and stays attached. Null means no VM, or that
// attaching failed.
JNIEnv* GameAndroidAdClient::Env() {
    void* env = nullptr;
    if (!vm) return nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
#ifdef __ANDROID__
    // Android's jni.h takes a JNIEnv pointer here where the JDK's takes a void pointer, hence the
    // two branches.
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
    return attached;
#else
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
#endif
}

// Reports and clears a pending Java exception, and returns whether there was one. Left pending, it
// would make the next JNI call invalid. The query flag only affects the log line, which omits the
// operation's name for queries.
bool GameAndroidAdClient::Caught(JNIEnv* env, std::string_view operation, bool query) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const std::string text = ThrowableText(env, thrown, "toString");
    const std::string message = ThrowableText(env, thrown, "getMessage");
    std::fprintf(stderr, "Exception caught: %s\n", text.c_str());
    if (query)
        Log::Error(TAG, " :  error.", message);
    else
        Log::Error(TAG, " :", operation, " :  error.", message);
    return true;
}

// Every failure (no helper, no such method, a Java exception) ends as false, which callers read as
// "not ready". hasArgument, not the text itself, picks the Java signature.
bool GameAndroidAdClient::Query(const char* operation, std::string_view argument,
                                bool hasArgument) {
    JNIEnv* env = Env();
    if (!env || !gameAdHelper) {
        Log::Error(TAG, " :  error.", "no ad helper");
        return false;
    }
    LocalFrame frame(env);
    jclass cls = env->GetObjectClass(gameAdHelper);
    // An unknown method gives null and leaves a Java exception pending, which Caught reports
    // below.
    jmethodID m = env->GetMethodID(cls, operation, hasArgument ? "(Ljava/lang/String;)Z" : "()Z");
    jboolean answer = JNI_FALSE;
    if (m && hasArgument) {
        if (jstring text = ToJava(env, argument))
            answer = env->CallBooleanMethod(gameAdHelper, m, text);
    } else if (m) {
        answer = env->CallBooleanMethod(gameAdHelper, m);
    }
    // Checked before the answer is used, because a call's result means nothing once it has thrown.
    if (Caught(env, operation, true)) return false;
    return m && answer == JNI_TRUE;
}

// The counterpart of Query for methods that return nothing: the caller is not told of a failure,
// which appears only in the log.
void GameAndroidAdClient::Call(const char* operation, std::string_view argument, bool hasArgument) {
    Log::Info(TAG, " : ", operation, " ");
    JNIEnv* env = Env();
    if (!env || !gameAdHelper) {
        Log::Error(TAG, " :", operation, " :  error.", "no ad helper");
        return;
    }
    LocalFrame frame(env);
    jclass cls = env->GetObjectClass(gameAdHelper);
    jmethodID m = env->GetMethodID(cls, operation, hasArgument ? "(Ljava/lang/String;)V" : "()V");
    if (m && hasArgument) {
        if (jstring text = ToJava(env, argument)) env->CallVoidMethod(gameAdHelper, m, text);
    } else if (m) {
        env->CallVoidMethod(gameAdHelper, m);
    }
    Caught(env, operation, false);
}

// The operation names here and below are Java method names looked up at run time, so a mismatch
// shows up as a logged error and not at build time.
bool GameAndroidAdClient::isRewardAdReady(std::string_view scenarioID) {
    return Query("isRewardAdReady", scenarioID, true);
}
bool GameAndroidAdClient::isInterAdReady() {
    return Query("isInterAdReady", {}, false);
}
bool GameAndroidAdClient::isVideoAdReady() {
    return Query("isVideoAdReady", {}, false);
}
void GameAndroidAdClient::showReward(std::string_view param) {
    Call("showReward", param, true);
}
void GameAndroidAdClient::showBanner(std::string_view param) {
    Call("showBanner", param, true);
}
void GameAndroidAdClient::hideBanner(std::string_view param) {
    Call("hideBanner", param, true);
}
void GameAndroidAdClient::showInter(std::string_view param) {
    Call("showInter", param, true);
}
void GameAndroidAdClient::showVideo(std::string_view param) {
    Call("showVideo", param, true);
}
void GameAndroidAdClient::openPolicy() {
    Call("openPolicy", {}, false);
}

// May run on any thread. A callback on the game's thread is raised immediately and can overtake
// others still queued.
void GameAndroidAdClient::Receive(Callback callback, std::string param) {
    if (std::this_thread::get_id() == gameThread) {
        Raise(callback, param);
        return;
    }
    auto* p = new Pending{callback, std::move(param), pending.load()};
    // Pushes the node on a lock-free stack. When another thread gets in first, the failed exchange
    // writes the new head into p->next, so the empty body just tries again.
    while (!pending.compare_exchange_weak(p->next, p)) {
    }
}

void GameAndroidAdClient::DispatchCallbacks() {
    // Takes the whole list in one step; callbacks arriving from now on wait for the next dispatch.
    Pending* taken = pending.exchange(nullptr);
    if (!taken) return;
    // The stack holds the latest first: turn it round to hand them over in arrival order.
    Pending* ordered = nullptr;
    // Arrivals 1, 2, 3 are stacked as 3, 2, 1; moving each node to the front of the new list gives
    // 1, 2, 3.
    while (taken) {
        Pending* next = taken->next;
        taken->next = ordered;
        ordered = taken;
        taken = next;
    }
    while (ordered) {
        std::unique_ptr<Pending> p(ordered);
        // The list moves on before Raise runs, and p frees the node at the end of each pass.
        ordered = p->next;
        Raise(p->callback, p->param);
    }
}

void GameAndroidAdClient::Raise(Callback callback, const std::string& param) {
    Log::Info(TAG, " :", kCallbackNames[static_cast<int>(callback)], "...vanta3d.");
    // Same order as kCallbackNames: both tables are indexed by the Callback value, so a new
    // callback needs an entry at the same place in each.
    GameAdEvent* events[] = {
        &onRewardAdLoadEvent, &onRewardAdShowEvent, &onRewardAdCloseEvent,
        &onRewardEvent,       &onInterAdShowEvent,  &onInterAdCloseEvent,
        &onVideoAdShowEvent,  &onVideoAdCloseEvent, &onBannerAdShowEvent,
    };
    GameAdEvent& event = *events[static_cast<int>(callback)];
    // The arguments are a temporary that ends with this statement; a handler that needs the text
    // later must copy it.
    if (event.HasHandlers()) event.Raise(*this, GameAdEventArgs{param});
}

}  // namespace parapet
