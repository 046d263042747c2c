package org.parapet.ads;

import com.game.vantabridge.GameAdListener;

// The game's side of the platform's ad listener: every callback goes straight to the native
// bridge that made this object (its address is `nativePeer`). The native side registers these
// methods when it sets up, so no symbol names are exported.
public final class AdListenerBridge implements GameAdListener {
    private final long nativePeer;

    public AdListenerBridge(long nativePeer) {
        this.nativePeer = nativePeer;
    }

    @Override public native void onRewardedVideoAdLoaded(String param);
    @Override public native void onRewardedVideoAdShow(String param);
    @Override public native void onRewardedVideoAdClosed(String param);
    @Override public native void onReward(String param);
    @Override public native void onInterAdShow(String param);
    @Override public native void onInterAdClose(String param);
    @Override public native void onVideoAdShow(String param);
    @Override public native void onVideoAdClose(String param);
    @Override public native void onBannerAdShow(String param);
}
